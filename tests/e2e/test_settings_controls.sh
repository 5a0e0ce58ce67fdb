# test_settings_controls.sh -- the settings screen's frame-rate limit and key bindings, kept for the next
# start: the limit of 60 shows in the status line (an "-fps" overrides it for its own run only), a key bound
# to Left steers the ship while the old one does nothing, a key the game keeps (F2) is refused without
# closing the screen; "-reset" forgets it all.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

KEY_A=1        # the library's scancodes, as the file keeps them
KEY_LEFT=82
KEY_RIGHT=83
NEAR=3         # "60 fps" give or take a timer second that counted one frame more or less

fps_near() {
    local fps
    fps=$(status_fps) || return 1
    [ "$fps" -ge $(($1 - NEAR)) ] && [ "$fps" -le $(($1 + NEAR)) ]
}
ship_in_middle() { [ "$(ship_pixels_at "$(screenshot ship)" $((GAME_W / 2)))" -ge 150 ]; }
ship_at_left_edge() { [ "$(ship_pixels_at "$(screenshot ship)" 32)" -ge 150 ]; }

# On the title: rows 4 (the frame limit) to 60, row 5 (Left) to A, and F2 offered to row 6 (Right).
start_game -jumpstart
accept_presets
wait_title_ready
open_settings
press Down Down Down Down Right
press Down Return a
press Down Return F2
settings_shown || fail "F2 offered as a key closed the settings screen"
close_settings
wait_setting key_left $KEY_A
setting_is frame_limit 60 || fail "the frame limit was not kept: $(cat "$(settings_file)")"
setting_is key_right $KEY_RIGHT || fail "F2 was taken for Right: $(cat "$(settings_file)")"
press_until_exit 0 Escape

# The next start plays by them.
E2E_KEEP_CHOICES=1
start_playing -cheat
wait_until 120 "a frame rate of 60 from the remembered limit" fps_near 60
ship_in_middle || fail "no ship in the middle at the start"
hold Left 1000
ship_in_middle || fail "the old Left key still steers"
key_down a
wait_until 30 "the ship to reach the left edge on A" ship_at_left_edge
key_up a
press Escape
press_until_exit 0 Escape 120

# "-fps" holds for its run, and the remembered limit stays for the next.
start_playing -cheat -fps 30
wait_until 120 "a frame rate of 30 from -fps 30" fps_near 30
press Escape
press_until_exit 0 Escape 120
setting_is frame_limit 60 || fail "-fps replaced the remembered limit: $(cat "$(settings_file)")"

# "-reset" forgets them: the file written at the start holds the defaults again.
start_game -jumpstart -reset
accept_presets
wait_title_ready
wait_setting key_left $KEY_LEFT
setting_is frame_limit none || fail "-reset kept the frame limit: $(cat "$(settings_file)")"
press_until_exit 0 Escape
no_message "the controls"
pass
