# hostile.sh -- what the hostile-environment tests share: a small installed tree of the game (executable and
# data file in tree/build, contributors file in tree/docs/src) that each case damages in its own way, and
# a record of every case's outcome. Sourced by harness.sh; the tree is made by begin_case.

# tree_paths: where the tree lies and the real files it is made from (set by e2e_setup).
tree_paths() {
    TREE="$E2E_WORK/tree"
    ORIGINAL_GAME=$GAME
    REAL_DATA="$(dirname "$GAME")/demo.dat"
    REAL_THANKS="$E2E_REPO/docs/src/thanks._tx"
}

# begin_case NAME: a clean slate for the next case (no messages, no high-score file, a fresh tree); the
# game then runs from the tree.
begin_case() {
    CASE_NAME=$1
    : >"$XMESSAGE_LOG"
    rm -rf "$E2E_WORK/hiscore.dat"
    chmod -R u+rwx "$TREE" 2>/dev/null
    rm -rf "$TREE"
    mkdir -p "$TREE/build" "$TREE/docs/src"
    cp "$ORIGINAL_GAME" "$TREE/build/vexmoor"
    cp "$REAL_DATA" "$TREE/build/demo.dat"
    cp "$REAL_THANKS" "$TREE/docs/src/thanks._tx"
    GAME="$TREE/build/vexmoor"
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
    accept_presets
    press_until_exit 0 Escape 120
    no_message "$CASE_NAME"
}
