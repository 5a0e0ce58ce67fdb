# test_effects_play.sh -- the effects in play: with the fire key held, shots that meet aliens (or clusters)
# light fire high above the ship in its column, seen as fire colours on even rows over darker odd rows;
# and the glowing metaball clusters fall down the screen.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"
printf '[sound]\ndigi_card = 0\nmidi_card = 0\n' >"$HOME/allegro.cfg"

# The ship is never wrecked (-cheat), so no burst of its own lights fire; it stays in the middle.
start_playing -cheat

watch watch-fall
wait_until 240 "the metaball clusters to fall" watch_saw falling

# Fire in the ship's column, at least 100 pixels above it: a burst at the ship itself cannot get there,
# as the world's scroll carries its particles down faster than they rise.
SHIP_X=$((GAME_W / 2))
SHIP_Y=$((GAME_H - 42))
column_fire() { measure_in $((SHIP_X - 48)) 0 96 $((SHIP_Y - 100)) fire $((SHIP_Y - 100)); }
before=0
for sample in 1 2 3; do
    now=$(column_fire)
    [ "$now" -gt "$before" ] && before=$now
done
key_down space
fire_seen() { [ "$(column_fire)" -ge $((before + 40)) ]; }
wait_until 240 "fire above the ship where its shots meet aliens" fire_seen
key_up space
press_until_exit 0 Escape 120
pass
