# test_desktop_close.sh -- the window's close button: it cancels the mode selector (exit code 1), quits
# from the title screen, from play, from the opening and from the GAME OVER box through the normal shutdown
# (exit code 0, "hiscore.dat" written), and during the name entry enters the name typed so far before
# quitting.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# In the mode selector: a cancel.
start_game -jumpstart
wait_first_picture
close_window
wait_exit 1
no_message "closing the mode selector"

# On the title screen: a quit, with the table written.
start_game -jumpstart
accept_presets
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
leave_title space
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
row_saved Cl || fail "the name typed before closing was not saved: $(hiscore_dump "$E2E_WORK/hiscore.dat")"
pass
