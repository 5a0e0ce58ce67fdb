# test_desktop_signals.sh -- a polite request to quit from outside (SIGTERM at logout, SIGINT from Ctrl+C,
# SIGHUP when the terminal closes) ends the game the way the close button does, never with the library's
# abort: on the title screen and during play the program quits through the normal shutdown (exit code 0,
# "hiscore.dat" written); in the name entry the name typed so far goes in with the score first; in the
# mode selector it is a quit too (exit code 0, no message).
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
pass
