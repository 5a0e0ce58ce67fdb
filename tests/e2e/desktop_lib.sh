# desktop_lib.sh -- what the desktop end-to-end tests share: getting from start-up into play and telling
# play and the pause banner apart on the game's picture. Source it after lib.sh and e2e_hiscore.sh, once
# e2e_setup and build_hiscore_probe have run.

BANNER="Welcome to Vexmoor II"
PAUSED="PAUSED - press P to play on"
in_play() { picture_shows "$BANNER" $((GAME_W / 2 - 4 * ${#BANNER})) 10 left; }
paused_shown() { picture_shows "$PAUSED" $((GAME_W / 2 - 4 * ${#PAUSED})) $((GAME_H / 2 - 4)) left; }

# start_playing [SWITCHES...]: start-up with the presets, then Space until play shows its banner (the
# first leaves the title, the next skips the opening).
start_playing() {
    start_game -jumpstart "$@"
    accept_presets
    local deadline=$((SECONDS + 120))
    until in_play; do
        [ $SECONDS -ge $deadline ] && fail "play never began"
        press space 2>/dev/null || true
        sleep 0.5
    done
}

# The tap probe: quick taps timed to the game's reaction, and waits that look at the picture every 2 ms.
TAP_PROBE="$(dirname "$GAME")/tests/e2e_tap_probe"
[ -x "$TAP_PROBE" ] || fail "the tap probe $TAP_PROBE is not built"

# Areas of the picture (640 x 480), as W H X Y:
TOP_ROWS="640 24 0 0"         # the status line in play and on the frozen last frame; black when the title starts
LOGO_LEFT="120 100 0 160"     # the title logo's left end; black when the opening starts
SCROLLER="160 24 480 456"     # the title's scroller, lit once the title's animation runs
CORNER="120 160 0 320"        # off the GAME OVER box's diagonal: frozen under the box
STATUS_RIGHT="240 10 200 0"   # the status line's strategy and frame rate, which the box never crosses

# picture_area W H X Y: a rectangle of the game's picture in root-window coordinates.
picture_area() {
    local picture x y
    picture=$(game_picture_region) || return 1
    IFS='x+' read -r _ _ x y <<<"$picture"
    echo "${1}x${2}+$((x + $3))+$((y + $4))"
}

# lit W H X Y [TIMEOUT_MS]: waits until something is drawn in that area of the picture.
lit() { "$TAP_PROBE" lit "$(picture_area "$1" "$2" "$3" "$4")" "${5:-60000}"; }

# wait_title_standing: the title's scroller runs, so its zoom is over and keys count again.
wait_title_standing() { lit $SCROLLER || fail "the title's scroller never showed"; }

# wait_game_over_box: plays on until the GAME OVER box turns over the frozen last frame: the status line's
# frame rate, which changes every second in play, stands still, and so does the bottom-left corner.
wait_game_over_box() {
    local deadline=$((SECONDS + 600))
    until "$TAP_PROBE" still "$(picture_area $STATUS_RIGHT)" 1500 1700 && "$TAP_PROBE" still "$(picture_area $CORNER)" 500 1000; do
        [ $SECONDS -ge $deadline ] && fail "no GAME OVER box"
    done
}
