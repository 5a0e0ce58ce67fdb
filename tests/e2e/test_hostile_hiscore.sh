# test_hostile_hiscore.sh -- a "hiscore.dat" that is empty, short, garbage, a packed file of the wrong
# size, a directory, or unreadable: the game starts with an empty table and quits normally; where the
# name is a file, it is moved aside to "hiscore.dat.unreadable" byte for byte (said on stderr) and a sound
# empty table is saved in its place, and a directory is left alone. Then a file written under another
# password survives a game played and saved beside the new file, and a second unreadable file takes the
# next name without touching the first.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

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
KEPT="$HISCORE.unreadable"
ORIGINAL="$E2E_WORK/original-hiscore"
# check_kept NAME KEPT_FILE: the old file lies under KEPT_FILE byte for byte, and the game said where.
check_kept() {
    [ -f "$2" ] || fail "$1: the old file was not kept as $(basename "$2"): $(ls "$E2E_WORK")"
    chmod 600 "$2" 2>/dev/null
    cmp -s "$ORIGINAL" "$2" || fail "$1: $(basename "$2") is not the old file byte for byte"
    grep -qF "kept as $2" "$E2E_WORK/game.out" || fail "$1: the game did not say where the old file is: $(cat "$E2E_WORK/game.out")"
}
# check_empty_table_saved NAME: "hiscore.dat" now holds a sound table of ten empty rows.
check_empty_table_saved() {
    hiscore_dump "$HISCORE" >"$E2E_WORK/dump.txt" || fail "$1: the saved table cannot be read"
    grep -qx "bytes $HISCORE_BYTES" "$E2E_WORK/dump.txt" || fail "$1: saved $(head -n 1 "$E2E_WORK/dump.txt")"
    [ "$(grep -c '^row [0-9] 0 $' "$E2E_WORK/dump.txt")" = 10 ] ||
        fail "$1: the table did not start empty: $(cat "$E2E_WORK/dump.txt")"
}

for entry in "${cases[@]}"; do
    IFS='|' read -r name spoil left <<<"$entry"
    begin_case "$name"
    rm -f "$HISCORE".unreadable*
    $spoil
    [ "$left" = directory ] || cp -p "$HISCORE" "$ORIGINAL"
    start_game -jumpstart
    quit_from_title
    if [ "$left" = directory ]; then
        [ -d "$HISCORE/inside" ] || fail "$name: the directory was touched"
        [ -e "$KEPT" ] && fail "$name: a directory was moved aside"
        case_outcome "exit 0, no message, directory left as it was"
    else
        check_kept "$name" "$KEPT"
        check_empty_table_saved "$name"
        case_outcome "exit 0, no message, old file kept aside, $(grep -c '^row [0-9] 0 $' "$E2E_WORK/dump.txt") empty rows saved"
    fi
done

# A file written by a copy of the game told another password, then a game played here and its name saved.
begin_case "another password, then a game saved"
rm -f "$HISCORE".unreadable*
printf '[hiscore]\npassword = The pilots of another copy of the game keep their own list.\n' >"$HOME/allegro.cfg"
start_game -jumpstart
quit_from_title
rm "$HOME/allegro.cfg"
[ -f "$HISCORE" ] || fail "the other copy saved no file"
cp -p "$HISCORE" "$ORIGINAL"
hiscore_dump "$HISCORE" >/dev/null 2>&1 && fail "a file under another password read with the game's own"
start_game -jumpstart
accept_presets
name_a_game Vexa
score=$NAMED_SCORE
cmp -s "$ORIGINAL" "$KEPT" || fail "the old file changed while the game ran"
press_until_exit 0 Escape
check_file_holds Vexa "$score"
check_kept "$CASE_NAME" "$KEPT"
case_outcome "old file kept aside, Vexa with $score saved beside it"

# A second unreadable file takes the next name; the first stays as it was.
CASE_NAME="a second unreadable file"
: >"$XMESSAGE_LOG"
cp -p "$KEPT" "$E2E_WORK/first-kept"
random_bytes 5000 11 >"$HISCORE"
cp -p "$HISCORE" "$ORIGINAL"
start_game -jumpstart
quit_from_title
check_kept "$CASE_NAME" "$KEPT.1"
cmp -s "$E2E_WORK/first-kept" "$KEPT" || fail "the first unreadable file was replaced"
check_empty_table_saved "$CASE_NAME"
case_outcome "kept as hiscore.dat.unreadable.1, the first untouched"
[ "$(id -u)" = 0 ] && echo "  (run as root: the mode-000 file could still be read, so that case also showed garbage refused)"
pass
