#!/usr/bin/env bash
# screenshots.sh -- takes the README's screenshots of the real game through the end-to-end harness: the
# title screen, an opening picture, play with fire and metaballs, and the GAME OVER box (640 x 480).
# Usage: tools/screenshots.sh [BUILD_FOLDER] [OUTPUT_FOLDER]   (defaults: build, docs/screenshots)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(readlink -f "${2:-$root/docs/screenshots}")
mkdir -p "$out"
source "$root/tests/e2e/lib/harness.sh"
e2e_setup "$root/${1:-build}/vexmoor"

GAME_OVER_COLOUR="#f8c830"   # entry 2 of the game palette

# keep NAME: the game's picture as OUTPUT/NAME.png.
keep() { convert "$(screenshot "$1")" -crop "$(game_picture_region)" +repage "$out/$1.png"; echo "$out/$1.png"; }

# Title and opening, then play with "-cheat": thrust, shots and a nuke for fire among the metaballs.
start_game -jumpstart -cheat
accept_presets
wait_title_ready
sleep 3   # a picture, not a test: let the first credit slide in and the scroller fill
keep title
leave_title space
# An opening picture standing between two wipes (the first stands for a moment only); the screenshot that
# found it is the one kept, since a wipe may black out the screen at once.
wait_screen_still 60 0.5
convert "$STILL_SHOT" -crop "$(game_picture_region)" +repage "$out/opening.png"
echo "$out/opening.png"
enter_play
key_down Up
for i in 1 2 3 4 5 6 7 8; do press space; sleep 0.3; done
press z
for i in 1 2 3 4 5 6; do press space; sleep 0.25; done
keep play
key_up Up
press_until_exit 0 Escape 120

# A game left alone ends in the GAME OVER box.
start_playing
# The box drifts across and is gone within seconds, so the screenshot that found it is the one kept:
# the first with the box's gold lettering well inside the middle of the picture.
gold_shown() {
    local x y
    IFS=+ read -r _ x y <<<"$(game_picture_region)"
    gold_shot=$(screenshot .gold)
    [ "$(count_colour "$gold_shot" "$GAME_OVER_COLOUR" "400x300+$((x + 120))+$((y + 90))" 2)" -ge 1500 ]
}
wait_until 600 "the GAME OVER box" gold_shown
convert "$gold_shot" -crop "$(game_picture_region)" +repage "$out/game-over.png"
echo "$out/game-over.png"
pass
