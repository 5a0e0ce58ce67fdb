# hostile_tree.sh -- what the hostile-environment end-to-end tests share: a small installed tree of the
# game (executable and data file in tree/build, contributors file in tree/docs/src) that each case
# damages in its own way, and a record of every case's outcome. Source it after lib.sh and e2e_setup.

TREE="$E2E_WORK/tree"
REAL_DATA="$(dirname "$GAME")/demo.dat"
REAL_THANKS="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/docs/src/thanks._tx"
ORIGINAL_GAME="$GAME"

# make_tree: a fresh tree with the real data file and contributors file; the game then runs from it.
make_tree() {
    rm -rf "$TREE"
    mkdir -p "$TREE/build" "$TREE/docs/src"
    cp "$ORIGINAL_GAME" "$TREE/build/vexmoor"
    cp "$REAL_DATA" "$TREE/build/demo.dat"
    cp "$REAL_THANKS" "$TREE/docs/src/thanks._tx"
    GAME="$TREE/build/vexmoor"
}

# begin_case NAME: a clean slate for the next case (no messages, no high-score file, fresh tree).
begin_case() {
    CASE_NAME=$1
    : >"$XMESSAGE_LOG"
    rm -rf "$E2E_WORK/hiscore.dat"
    make_tree
}

# case_outcome TEXT: records how the case ended, for the summary printed at the end of the script.
case_outcome() { printf '  %-40s %s\n' "$CASE_NAME" "$1" | tee -a "$E2E_WORK/outcomes"; }

# random_bytes COUNT SEED: the same COUNT pseudo-random bytes for the same SEED on every run.
random_bytes() {
    python3 -c 'import random, sys; r = random.Random(int(sys.argv[2])); sys.stdout.buffer.write(bytes(r.getrandbits(8) for _ in range(int(sys.argv[1]))))' "$1" "$2"
}

# quit_from_title: through the mode selector and the strategy dialog to the title screen, then Escape
# until the game ends normally, without any message.
quit_from_title() {
    accept_mode_and_method
    press_until_exit 0 Escape 120
    [ -s "$XMESSAGE_LOG" ] && fail "$CASE_NAME: a message was shown: $(message_text)"
}
