# test_desktop_close.sh -- the window's close button: it cancels the mode selector (exit code 1), quits
# from the title screen, from play, from the opening and from the GAME OVER box through the normal shutdown
# (exit code 0, "hiscore.dat" written), and during the name entry enters the name typed so far before
# quitting.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../hiscore/e2e_hiscore.sh"
e2e_setup "$@"
build_hiscore_probe
source "$(dirname "$0")/desktop_lib.sh"

# In the mode selector: a cancel.
start_game -jumpstart
wait_window
wait_screen_drawn
wait_screen_settled
close_window
wait_exit 1
[ -s "$XMESSAGE_LOG" ] && fail "closing the mode selector showed a message: $(message_text)"

# On the title screen: a quit, with the table written.
start_game -jumpstart
accept_presets
mode_set() { game_picture_region >/dev/null; }
wait_until 60 "the game's mode" mode_set
shot=$(screenshot title)
wait_screen_change "$shot" 60 500   # the title animates
close_window
wait_exit 0
[ -f "$E2E_WORK/hiscore.dat" ] || fail "no hiscore.dat after closing the title screen"
rm -f "$E2E_WORK/hiscore.dat"

# In play: the game is abandoned and the program quits.
start_playing -cheat
close_window
wait_exit 0
[ -f "$E2E_WORK/hiscore.dat" ] || fail "no hiscore.dat after closing during play"

# While the opening waits for its next beat: the program quits at once.
start_game -jumpstart
accept_presets
wait_until 60 "the game's mode" mode_set
wait_title_standing
"$TAP_PROBE" tap "$(game_window)" space 80 10000 "$(picture_area $LOGO_LEFT)" >/dev/null || fail "the opening never began"
close_window
wait_exit 0

# While the GAME OVER box turns: the program quits (through the name entry, which takes the empty name).
rm -f "$E2E_WORK/hiscore.dat"
start_playing
wait_game_over_box
close_window
wait_exit 0
[ -f "$E2E_WORK/hiscore.dat" ] || fail "no hiscore.dat after closing the GAME OVER box"

# In the name entry: the name typed so far goes in with the score.
start_game -jumpstart
accept_presets
play_to_name_prompt
shot=$(screenshot prompt)
type_text "Cl"
wait_screen_change "$shot" 30 20   # the name shows in the field
close_window
wait_exit 0
row_saved Cl || fail "the name typed before closing was not saved: $("$HISCORE_PROBE" dump "$E2E_WORK/hiscore.dat")"
pass
