# test_desktop_signals.sh -- a polite request to quit from outside (SIGTERM at logout, SIGINT from Ctrl+C,
# SIGHUP when the terminal closes) ends the game the way the close button does, never with the library's
# abort: on the title screen and during play the program quits through the normal shutdown (exit code 0,
# "hiscore.dat" written); in the name entry the name typed so far goes in with the score first; in the
# mode selector it is a quit too (exit code 0, no message). A long quick check of a recording stops on one
# and says so (exit code 1, no "matches"). A second request within two seconds of the first ends the game at
# once, as the signal does by default, with every file it had saved whole and no temporary file left.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# signal_game SIGNAL: sends SIGNAL to the game, which must then end with exit code 0.
signal_game() {
    kill -s "$1" "$GAME_PID" || fail "could not send $1"
    wait_exit 0
}

for signal in TERM INT HUP; do
    # On the title screen, once it animates.
    rm -f "$E2E_WORK/hiscore.dat"
    start_game -jumpstart
    accept_presets
    shot=$(screenshot "title-$signal")
    wait_screen_change "$shot" 60 500
    signal_game "$signal"
    [ -f "$E2E_WORK/hiscore.dat" ] || fail "no hiscore.dat after SIG$signal on the title screen"

    # During play.
    rm -f "$E2E_WORK/hiscore.dat"
    start_playing -cheat
    signal_game "$signal"
    [ -f "$E2E_WORK/hiscore.dat" ] || fail "no hiscore.dat after SIG$signal during play"
done

# In the name entry: the name typed so far goes in with the score.
for signal in TERM INT HUP; do
    rm -f "$E2E_WORK/hiscore.dat"
    start_game -jumpstart
    accept_presets
    play_to_name_prompt
    shot=$(screenshot "prompt-$signal")
    type_text "S$signal"
    wait_screen_change "$shot" 30 20   # the name shows in the field
    signal_game "$signal"
    row_saved "S$signal" || fail "the name typed before SIG$signal was not saved: $(hiscore_dump "$E2E_WORK/hiscore.dat")"
done

# In the mode selector, before anything is loaded: a quit, without a message.
start_game -jumpstart
wait_first_picture
signal_game TERM
no_message "SIGTERM in the mode selector"

# Ctrl+C during a quick check that would run for seconds (an hour of play made to match: a playback stops
# at its first differing checkpoint), with no X display: it stops and says so. A second request within two
# seconds ends it at once, as during play.
ticks=400000
"$(tool forge_recording)" honest "$E2E_WORK/long.vxr" --cheat --ticks $ticks || fail "could not write the long recording"
_checking_ticks() { game_catches INT && game_running && [ "$(game_cpu_seconds)" -ge 1 ]; }
start_game_without_display -replay "$E2E_WORK/long.vxr" -verify
wait_until "$E2E_TIMEOUT" "the quick check under way" _checking_ticks
kill -s INT "$GAME_PID" || fail "could not send INT"
wait_exit 1
grep -q "^replay .*long.vxr: interrupted at tick [0-9]* of $ticks by a request to quit" "$E2E_WORK/game.out" ||
    fail "the quick check did not say it was interrupted"
grep -q "matches" "$E2E_WORK/game.out" && fail "an interrupted quick check said it matches"
start_game_without_display -replay "$E2E_WORK/long.vxr" -verify
wait_until "$E2E_TIMEOUT" "the quick check under way" _checking_ticks
kill -s INT "$GAME_PID" && kill -s TERM "$GAME_PID" || fail "could not send INT and TERM"
wait_exit "$((128 + $(kill -l INT)))|$((128 + $(kill -l TERM)))"

# Two requests during play, one right after the other: the game ends at once, killed by the signal it took
# second (either, as two threads may take them side by side); what it had saved stays as it was and no
# temporary file is left. Two of a kind sent back to back would reach it as one, since a signal still
# pending takes no second copy: SIGINT, then SIGTERM.
start_playing -cheat
cp "$E2E_WORK/hiscore.dat" "$E2E_WORK/hiscore.before"
kill -s INT "$GAME_PID" && kill -s TERM "$GAME_PID" || fail "could not send INT and TERM"
wait_exit "$((128 + $(kill -l INT)))|$((128 + $(kill -l TERM)))"
cmp -s "$E2E_WORK/hiscore.dat" "$E2E_WORK/hiscore.before" || fail "hiscore.dat changed though nothing was saved"
leftovers=$(find "$E2E_WORK" "$E2E_WORK/replays" -maxdepth 1 \( -name 'hiscore.dat.*' -o -name '*.vxr.*' \))
[ -z "$leftovers" ] || fail "temporary files were left: $leftovers"
pass
