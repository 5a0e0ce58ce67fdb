# test_hostile_hiscore.sh -- a "hiscore.dat" that is empty, short, garbage, a packed file of the wrong
# size, a directory, or unreadable: the game starts with an empty table and quits normally; where the
# name is a file, it is replaced by a sound empty table on the way out, and a directory is left alone.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
source "$(dirname "$0")/../reliability/hostile_tree.sh"
source "$(dirname "$0")/../hiscore/e2e_hiscore.sh"
build_hiscore_probe

HISCORE="$E2E_WORK/hiscore.dat"
spoil_empty() { : >"$HISCORE"; }
spoil_short() { head -c 100 "$REAL_DATA" >"$HISCORE"; }
spoil_garbage() { random_bytes 5000 3 >"$HISCORE"; }
# Packed with the game's password but holding 100 bytes instead of 680: made by the probe's library.
spoil_packed_short() {
    (cd "$E2E_WORK" && random_bytes 100 5 >short.raw && dat -a -t DATA -p 'x' junk.dat short.raw >/dev/null 2>&1)
    cp "$E2E_WORK/junk.dat" "$HISCORE"
}
spoil_directory() { mkdir -p "$HISCORE/inside"; }
# As root a mode of 000 does not stop reads: the file is then read, and refused as the garbage it is.
spoil_unreadable() { random_bytes 680 9 >"$HISCORE" && chmod 000 "$HISCORE"; }

cases=(
    "empty file|spoil_empty|file"
    "100 bytes of another file|spoil_short|file"
    "5000 random bytes|spoil_garbage|file"
    "a foreign packed file|spoil_packed_short|file"
    "a directory|spoil_directory|directory"
    "unreadable (mode 000)|spoil_unreadable|file"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name spoil left <<<"$entry"
    begin_case "$name"
    $spoil
    start_game -jumpstart
    quit_from_title
    if [ "$left" = directory ]; then
        [ -d "$HISCORE/inside" ] || fail "$name: the directory was touched"
        case_outcome "exit 0, no message, directory left as it was"
    else
        chmod 600 "$HISCORE" 2>/dev/null
        "$HISCORE_PROBE" dump "$HISCORE" >"$E2E_WORK/dump.txt" || fail "$name: the saved table cannot be read"
        grep -q '^bytes 680$' "$E2E_WORK/dump.txt" || fail "$name: saved $(head -n 1 "$E2E_WORK/dump.txt")"
        [ "$(grep -c '^row [0-9] 0 $' "$E2E_WORK/dump.txt")" = 10 ] ||
            fail "$name: the table did not start empty: $(cat "$E2E_WORK/dump.txt")"
        case_outcome "exit 0, no message, $(grep -c '^row [0-9] 0 $' "$E2E_WORK/dump.txt") empty rows saved"
    fi
done
[ "$(id -u)" = 0 ] && echo "  (run as root: the mode-000 file could still be read, so that case also showed garbage refused)"
pass
