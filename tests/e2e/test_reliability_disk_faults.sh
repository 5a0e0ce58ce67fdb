# test_reliability_disk_faults.sh -- a game played to its name entry in a working folder on a full disk,
# then in a read-only one: the game goes on to the title and leaves with exit code 0, nothing crashes,
# and the old "hiscore.dat" is still exactly as it was, with no temporary file left beside it.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"
# The game goes first, then the mounts, then the work folder.
at_exit unmount_small "$E2E_WORK/full"
at_exit unmount_small "$E2E_WORK/readonly"

# The title is back: its first row (drawn in white) is the old best, or Kai when the game beat it; the
# table in memory has the new row even when the file could not take it.
title_is_back() { title_shows_row K10 10 || picture_shows Kai $((GAME_W - 72)) $(((GAME_H - 200) / 2)) right; }

# play_in FOLDER: one game there with a name entered, then Escape from the title; the old file must stay.
play_in() {
    local folder=$1 before
    before=$(mktemp "$E2E_WORK/before.XXXXXX")
    cp "$folder/hiscore.dat" "$before"
    start_game_in "$folder" -jumpstart
    accept_presets
    enter_name Kai
    wait_until 60 "the name entry to close" prompt_gone
    wait_until 120 "the title with the table" title_is_back
    press_until_exit 0 Escape
    cmp -s "$folder/hiscore.dat" "$before" || fail "$folder: hiscore.dat changed"
    (cd "$folder" && kill_driver check >/dev/null) || fail "$folder: hiscore.dat does not load"
    [ "$(temp_files "$folder")" = 0 ] || fail "$folder: a temporary file was left"
}

mount_small "$E2E_WORK/full" 64
(cd "$E2E_WORK/full" && kill_driver seed) || fail "could not seed hiscore.dat"
fill_disk "$E2E_WORK/full"
play_in "$E2E_WORK/full"

mount_small "$E2E_WORK/readonly" 64
(cd "$E2E_WORK/readonly" && kill_driver seed) || fail "could not seed hiscore.dat"
make_read_only "$E2E_WORK/readonly"
play_in "$E2E_WORK/readonly"
pass
