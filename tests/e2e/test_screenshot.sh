# test_screenshot.sh -- F12 saves what is on the screen as a PNG of the picture's size into the pictures
# folder the desktop names (xdg-user-dir), else ~/Pictures, under "Vexmoor II"; a note says where, and is
# not in the picture. The title, play and the pause each take it without leaving their screen.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# The desktop names a pictures folder of its own.
fake_xdg_user_dir "$HOME/Bilder"
shots="$HOME/Bilder/Vexmoor II"
start_game -jumpstart -cheat
accept_presets
wait_title_ready

# On the title: the logo stands still, so the picture and the screen agree there exactly; the stars and the
# scroller move on.
png=$(take_game_screenshot "$shots")
[ "$(png_size "$png")" = "${GAME_W}x${GAME_H}" ] || fail "the title's screenshot is $(png_size "$png"), not ${GAME_W}x${GAME_H}"
note=$(saved_note "$png")
wait_until 10 "the note \"$note\"" note_shown "$note"
picture=$(png_as_ppm "$png")
screen=$(screenshot title "$(game_picture_region)")
logo="120x100+$((GAME_W / 2 - 320))+$((GAME_H / 2 - 80))"
[ "$(colours_differing "$picture" "$screen" "$logo")" = 0 ] || fail "the title's logo differs between the screenshot and the screen"
[ "$(non_black_pixels "$picture" "$logo")" -ge "$TITLE_LOGO_LIT" ] || fail "the title's screenshot has no logo"
ppm_shows_note "$picture" "$note" && fail "the note is in the title's screenshot"
title_ready || fail "F12 took the game off the title"

# In play: the welcome line stands in the picture where the screen has it; the note is not in the picture.
enter_play
png=$(take_game_screenshot "$shots")
[ "$(png_size "$png")" = "${GAME_W}x${GAME_H}" ] || fail "play's screenshot is $(png_size "$png")"
picture=$(png_as_ppm "$png")
"$(tool e2e_hiscore_probe)" shows "$BANNER" $((GAME_W / 2 - 4 * ${#BANNER})) 10 left <"$picture" >/dev/null ||
    fail "play's screenshot has no welcome line"
note=$(saved_note "$png")
wait_until 10 "the note \"$note\" in play" note_shown "$note"
ppm_shows_note "$picture" "$note" && fail "the note is in play's screenshot"

# In the pause nothing moves: the picture is the screen exactly, the note comes and goes again.
press p
wait_until 30 "the paused banner" paused_shown
region=$(game_picture_region)
wait_until 10 "no note over the pause" eval '! note_shown "$note"'
paused=$(screenshot paused "$region")
png=$(take_game_screenshot "$shots")
picture=$(png_as_ppm "$png")
differing=$(colours_differing "$picture" "$paused")
[ "$differing" = 0 ] || fail "the pause's screenshot differs from the screen in $differing pixels"
note=$(saved_note "$png")
wait_until 10 "the note \"$note\" in the pause" note_shown "$note"
_pause_back() { [ "$(pixels_differing "$paused" "$(screenshot .pause "$region")")" = 0 ]; }
wait_until 20 "the note to go from the pause" _pause_back
paused_shown || fail "the pause ended with F12"
[ "$(screenshot_count "$shots")" -ge 3 ] || fail "screenshots missing in $shots"
press Escape
press_until_exit 0 Escape 120

# No pictures folder set up (xdg-user-dir answers the home folder itself): ~/Pictures/Vexmoor II.
remove_fake_xdg_user_dir
start_game -jumpstart
accept_presets
wait_title_ready
png=$(take_game_screenshot "$HOME/Pictures/Vexmoor II")
[ "$(png_size "$png")" = "${GAME_W}x${GAME_H}" ] || fail "the screenshot in ~/Pictures is $(png_size "$png")"
[ -e "$HOME/Vexmoor II" ] && fail "a screenshot folder was made in the home folder itself"
press_until_exit 0 Escape 120
pass
