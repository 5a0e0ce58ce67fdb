# test_effects_opening_wipes.sh -- a game's opening plays its wipes: after the title, one of the opening's
# first two pictures stands alone in the middle of the screen, then one of its pictures is blacked out
# step by step (less and less of it lit over several screenshots, not gone at once), and the game then
# starts.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"
# The harness gives the game a sound device (mixing into nothing), so the music plays and its beats time
# every wipe of the opening, not just the first.

# Each wipe draws one of four scripts at random, and one of them blacks out the screen with no pause, in
# about a millisecond. The first wipe follows the first picture without waiting for a beat, so in one game
# of four that picture never reaches a screenshot, while the second stands until the fifth beat. A step-
# by-step wipe is seen in a game unless all of its wipes of a picture are the instant one, which happens
# about once in 256 games; such a game is left with Escape and another begun, at most four.
GAMES=4
opening_watched() { watch_saw wiped || status_line_shown; }

start_game -jumpstart -cheat
accept_presets

for game in $(seq "$GAMES"); do
    watch watch-opening
    # Leaves the title with one key, once the title takes keys, so that no second key skips the opening.
    leave_title End
    wait_until 120 "the opening to be wiped away step by step, or play to begin" opening_watched
    # Play can begin while the watcher still measures its last screenshots of a wipe.
    for _ in $(seq 50); do watch_saw wiped && break; sleep 0.1; done
    watch_saw wiped && break
    seen="$(watch_saw opening && echo "an opening picture" || echo "no opening picture") seen alone, no step-by-step wipe"
    [ "$game" -lt "$GAMES" ] || fail "in each of $GAMES games the opening went by unseen; in the last, $seen"
    echo "game $game: $seen; another game"
    stop_watch
    hold Escape 80
done
# The watcher looks for a wipe only once it has seen one of the first two pictures alone in the middle.

# The opening ends in play: the status line appears in the top-left corner.
wait_until 120 "the game to start after the opening" status_line_shown
press_until_exit 0 Escape 120
pass
