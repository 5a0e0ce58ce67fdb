# test_effects_opening_wipes.sh -- a game's opening plays its wipes: after the title, the first picture
# stands alone in the middle of the screen, then one of the opening's pictures is blacked out step by
# step (less and less of it lit over several screenshots, not gone at once), and the game then starts.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../effects/e2e_effects.sh"
e2e_setup "$@"
write_effects_probe
# The harness gives the game a sound device (mixing into nothing), so the music plays and its beats time
# every wipe of the opening, not just the first.

start_game -jumpstart -cheat
accept_mode_and_method

SEEN="$E2E_WORK/seen"
: >"$SEEN"
watch watch-opening "$SEEN"
seen() { grep -qx "$1" "$SEEN"; }

# Leaves the title with one key at a time, waiting a while after each, so that no key skips the opening.
deadline=$((SECONDS + 180))
until seen opening; do
    [ $SECONDS -ge $deadline ] && fail "the opening never showed"
    game_running || fail "the game ended on the title screen"
    press End
    for tick in $(seq 1 50); do
        seen opening && break
        sleep 0.1
    done
done
wait_until 120 "a picture of the opening to be wiped away step by step" seen wiped

# The opening ends in play: the status line appears in the top-left corner.
status_shown() { [ "$(measure_in 0 0 200 10 count)" -gt 20 ]; }
wait_until 120 "the game to start after the opening" status_shown
press_until_exit 0 Escape 120
pass
