# test_screenshot_game_over.sh -- F12 in the GAME OVER box and in the name entry: a PNG of the picture's
# size, the frozen frame in it as on the screen, the note on the screen and not in the picture; the box keeps
# turning, and the name typed keeps its letters (F12 types nothing).
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

shots="$HOME/Pictures/Vexmoor II"
start_playing
wait_game_over_box

# The box turns over the frozen last frame; the bottom-left corner never changes under it. Above the note,
# which the screen has by now and the picture has not, the two agree exactly.
take_game_screenshot "$shots" "over the GAME OVER box"
screen=$(screenshot over "$(game_picture_region)")
read -r w h x y <<<"$CORNER"
corner="${w}x$((GAME_H - NOTE_Y_ABOVE - 4 - y))+${x}+${y}"
[ "$(colours_differing "$SHOT_PPM" "$screen" "$corner")" = 0 ] || fail "the frozen frame differs between the screenshot and the screen"
tap_probe moving "$(game_picture_region)" 2000 >/dev/null || fail "the box stopped turning after F12"
wait_until 10 "the note to go from the GAME OVER box" eval '! note_shown "$SHOT_NOTE"'

# The name entry: F12 between letters.
press End
wait_until 30 "the name entry" prompt_shown
type_text "Ac"
take_game_screenshot "$shots" "over the name entry"
type_text "e"
"$(tool e2e_hiscore_probe)" shows "$PROMPT" 64 204 left opaque <"$SHOT_PPM" >/dev/null || fail "the name entry's screenshot has no prompt"
press Return
wait_until 30 "the name entry to end" prompt_gone
press_until_exit 0 Escape 120
[ "$(hiscore_dump "$E2E_WORK/hiscore.dat" | awk '$1 == "row" && $4 == "Ace"' | grep -c .)" = 1 ] ||
    fail "the name typed around F12 is not \"Ace\": $(hiscore_dump "$E2E_WORK/hiscore.dat")"
pass
