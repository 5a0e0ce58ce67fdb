# test_effects_opening_wipes.sh -- a game's opening plays its wipes: after the title, the first picture
# stands alone in the middle of the screen, then one of the opening's pictures is blacked out step by
# step (less and less of it lit over several screenshots, not gone at once), and the game then starts.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"
# The harness gives the game a sound device (mixing into nothing), so the music plays and its beats time
# every wipe of the opening, not just the first.

start_game -jumpstart -cheat
accept_presets

watch watch-opening

# Leaves the title with one key, once the title takes keys, so that no second key skips the opening.
leave_title End
wait_until 120 "the opening's first picture" watch_saw opening
wait_until 120 "a picture of the opening to be wiped away step by step" watch_saw wiped

# The opening ends in play: the status line appears in the top-left corner.
wait_until 120 "the game to start after the opening" status_line_shown
press_until_exit 0 Escape 120
pass
