# test_screenshot.sh -- F12 saves what is on the screen as a PNG of the picture's size into the pictures
# folder the desktop names (xdg-user-dir), else ~/Pictures, under "Vexmoor II"; a note says where, and is
# not in the picture. The title, play and the pause each take it without leaving their screen, with dirty
# rectangles and with page flipping; a full or read-only folder is said in the note.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# The desktop names a pictures folder of its own.
fake_xdg_user_dir "$HOME/Bilder"
shots="$HOME/Bilder/Vexmoor II"
start_game -jumpstart -cheat
accept_presets
wait_title_ready

# On the title the logo stands still, so the picture and the screen agree there exactly; the stars and the
# scroller move on.
take_game_screenshot "$shots" "on the title"
screen=$(screenshot title "$(game_picture_region)")
logo="120x100+$((GAME_W / 2 - 320))+$((GAME_H / 2 - 80))"
[ "$(colours_differing "$SHOT_PPM" "$screen" "$logo")" = 0 ] || fail "the title's logo differs between the screenshot and the screen"
[ "$(non_black_pixels "$SHOT_PPM" "$logo")" -ge "$TITLE_LOGO_LIT" ] || fail "the title's screenshot has no logo"
title_ready || fail "F12 took the game off the title"

# In play the welcome line stands in the picture where the screen has it.
enter_play
take_game_screenshot "$shots" "in play"
"$(tool e2e_hiscore_probe)" shows "$BANNER" $((GAME_W / 2 - 4 * ${#BANNER})) 10 left <"$SHOT_PPM" >/dev/null ||
    fail "play's screenshot has no welcome line"

# In the pause nothing moves: the picture is the screen exactly, and the note comes and goes again.
# screenshot_in_pause FOLDER STRATEGY: that, from play.
screenshot_in_pause() {
    local region paused differing
    press p
    wait_until 30 "the paused banner ($2)" paused_shown
    region=$(game_picture_region)
    wait_until 10 "no note over the pause ($2)" eval '! note_shown "$SHOT_NOTE"'
    paused=$(screenshot "paused-$2" "$region")
    take_game_screenshot "$1" "in the pause ($2)"
    differing=$(colours_differing "$SHOT_PPM" "$paused")
    [ "$differing" = 0 ] || fail "the pause's screenshot ($2) differs from the screen in $differing pixels"
    _pause_back() { [ "$(pixels_differing "$paused" "$(screenshot .pause "$region")")" = 0 ]; }
    wait_until 20 "the note to go from the pause ($2)" _pause_back
    paused_shown || fail "the pause ended with F12 ($2)"
    press Escape
}
screenshot_in_pause "$shots" "dirty rectangles"
[ "$(screenshot_count "$shots")" -ge 3 ] || fail "screenshots missing from $shots: $(game_screenshots "$shots")"
press_until_exit 0 Escape 120

# A pictures folder on a full disk, then on a read-only one: the note says why, nothing is left behind, and
# the title goes on.
at_exit unmount_small "$E2E_WORK/full"
mount_small "$E2E_WORK/full" 64
mkdir -p "$E2E_WORK/full/Vexmoor II"
fill_disk "$E2E_WORK/full"
fake_xdg_user_dir "$E2E_WORK/full"
start_game -jumpstart -cheat
pass_mode_selector
choose_strategy Up Up Up  # page flipping: the picture is the page shown
wait_mode_set
wait_title_ready
press_until 30 "the note that the disk is full" F12 note_shown "Screenshot not saved: the disk is full"
make_read_only "$E2E_WORK/full"
wait_until 10 "the note to go" eval '! note_shown "Screenshot not saved: the disk is full"'
press_until 30 "the note that the folder is not writable" F12 note_shown "Screenshot not saved: the folder is not writable"
[ -z "$(find "$E2E_WORK/full/Vexmoor II" -mindepth 1)" ] || fail "a failed screenshot left files: $(ls -a "$E2E_WORK/full/Vexmoor II")"
title_ready || fail "a failed screenshot took the game off the title"

# No pictures folder set up (xdg-user-dir answers the home folder itself): ~/Pictures/Vexmoor II.
remove_fake_xdg_user_dir
take_game_screenshot "$HOME/Pictures/Vexmoor II" "with no pictures folder set up"
[ -e "$HOME/Vexmoor II" ] && fail "a screenshot folder was made in the home folder itself"
enter_play
screenshot_in_pause "$HOME/Pictures/Vexmoor II" "page flipping"
press_until_exit 0 Escape 120
pass
