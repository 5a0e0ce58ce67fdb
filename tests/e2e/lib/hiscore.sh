# hiscore.sh -- the high-score file as the game reads it, the recordings of its rows, and a game played to
# its name entry. Sourced by harness.sh. The file is read by the high-score probe
# (tests/e2e/hiscore_probe.cpp), built with the game's own password.

# hiscore_dump FILE: the unpacked size ("bytes N") and the ten rows ("row INDEX SCORE NAME") of FILE;
# "unreadable" and a non-zero exit code when the game could not read it.
hiscore_dump() {
    local probe
    probe=$(tool e2e_hiscore_probe) || return 2
    "$probe" dump "$1"
}

# The unpacked size of the file: 680 bytes of rows, then 84 of their recordings (a tag and an id a row).
HISCORE_BYTES=764

PROMPT="Enter your name for hiscore list:"
prompt_shown() { picture_shows "$PROMPT" 64 204 left opaque; }
# prompt_gone: the picture was seen, twice in a row, without the prompt.
prompt_gone() {
    picture_shows "$PROMPT" 64 204 left opaque
    [ $? = 1 ] || return 1
    picture_shows "$PROMPT" 64 204 left opaque
    [ $? = 1 ]
}

# play_to_name_prompt [TIMEOUT]: leaves the title, lets a game run until an alien rams the ship, and gets
# past the GAME OVER box, pressing End (which neither the game nor the name field acts on) until the
# prompt shows.
play_to_name_prompt() {
    local deadline=$((SECONDS + ${1:-600})) tick
    until prompt_shown; do
        [ $SECONDS -ge $deadline ] && fail "the name prompt never showed"
        game_running || fail "the game ended before the name prompt"
        press End 2>/dev/null || true
        for tick in 1 2 3 4 5; do sleep 0.1; done
    done
}

# saved_row NAME [FILE]: the score of the row named NAME in FILE (default "hiscore.dat" in the work folder);
# fails when there is none.
saved_row() {
    hiscore_dump "${2:-$E2E_WORK/hiscore.dat}" 2>/dev/null |
        awk -v name="$1" '$1 == "row" && $4 == name && NF == 4 { print $3; found = 1 } END { exit !found }'
}
row_saved() { saved_row "$1" >/dev/null; }

# check_file_holds NAME SCORE: the file unpacks to exactly HISCORE_BYTES: NAME with SCORE first, nine empty
# rows.
check_file_holds() {
    local dump
    dump=$(hiscore_dump "$E2E_WORK/hiscore.dat") || fail "hiscore.dat unreadable: $dump"
    echo "$dump" | grep -qx "bytes $HISCORE_BYTES" || fail "hiscore.dat does not unpack to $HISCORE_BYTES bytes: $dump"
    echo "$dump" | grep -qx "row 0 $2 $1" || fail "row 0 is not $1 with $2: $dump"
    [ "$(echo "$dump" | grep -cE '^row [1-9] 0 ?$')" = 9 ] || fail "rows 1 to 9 are not empty: $dump"
}

# recordings_follow_table: every replays/best-<rank>.vxr is the recording "hiscore.dat" names for that row,
# and none a row names is missing.
recordings_follow_table() {
    local out
    out=$(cd "$E2E_WORK" && kill_driver recordings) || fail "the recordings do not follow the table: $out"
}

# check_row_recording RANK SCORE: the game just named kept its recording (last.vxr) as best-RANK.vxr,
# recording SCORE, and the recordings follow the table.
check_row_recording() {
    local file="$E2E_WORK/replays/best-$1.vxr"
    [ -f "$file" ] || fail "no recording kept for row $1: $(ls -A "$E2E_WORK/replays" 2>&1)"
    cmp -s "$file" "$E2E_WORK/replays/last.vxr" || fail "best-$1.vxr is not the game just played"
    [ "$(recorded_score "$file")" = "$2" ] || fail "best-$1.vxr records score $(recorded_score "$file"), not $2"
    recordings_follow_table
}

# title_shows_row NAME SCORE: the first row of the table on the title screen.
title_shows_row() {
    local y=$(((GAME_H - 200) / 2))
    picture_shows "$1" $((GAME_W - 72)) "$y" right && picture_shows "$(printf '%8d' "$2")" $((GAME_W - 64)) "$y" left
}

# enter_name NAME: from the title, plays a game to its name entry and enters NAME.
enter_name() {
    play_to_name_prompt
    type_text "$1"
    press Return
}

# name_a_game NAME: enter_name, then waits until the row is in "hiscore.dat"; NAMED_SCORE is then its score.
name_a_game() {
    enter_name "$1"
    wait_until 60 "the row to be saved" row_saved "$1"
    NAMED_SCORE=$(saved_row "$1")
}

# next_start_shows NAME SCORE: the game started again shows NAME with SCORE as the first row on the title;
# Escape then quits with exit code 0.
next_start_shows() {
    start_game -jumpstart
    accept_presets
    wait_until 120 "the title to show $1 with $2" title_shows_row "$1" "$2"
    press_until_exit 0 Escape
}

# seed_unreachable_table: "hiscore.dat" in the work folder gets ten rows of scores no game reaches, so
# that a game ends without a name entry.
seed_unreachable_table() {
    local seed
    seed=$(tool e2e_hiscore_seed) || exit 1
    (cd "$E2E_WORK" && "$seed") || fail "could not seed the high-score table"
}
