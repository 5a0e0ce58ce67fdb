# picture.sh -- the game's picture on the X screen: where it lies, areas and text in it, the status line,
# and the tap probe's waits on it. Sourced by harness.sh.

GAME_W=640   # the mode of the picture looked for; the presets give 640 x 480
GAME_H=480

# game_picture_region [W H]: "WxH+X+Y" of the game's picture on the root window: the window of the mode's
# size (default GAME_W x GAME_H; the windowed driver's own window, or the child that the full-screen driver
# centres on the root), at its absolute position. Where the game shows its picture scaled (fullscreen at
# the X screen's own size, or a window of a whole number of pictures) and no window of the picture's size
# is up, it is the picture's place in that display, "WxH+X+Y@S": S is the whole scale the picture is shown
# at and WxH its size on the display; screenshot and tap_probe take such areas. Fails while there is none.
# _window_at_size WxH: "+X+Y" of the first shown window of that size. A window that is not shown is passed
# over: under the fullscreen driver the library's own window (320 x 200) stays unmapped beside the picture,
# and at a mode of that size it would otherwise be taken for the picture.
_window_at_size() {
    local id position
    while read -r id position; do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        echo "$position"
        return 0
    done < <(xwininfo -root -tree 2>/dev/null |
        awk -v size="$1" '{ for (i = 1; i < NF; i++) if (index($i, size "+") == 1) { print $1, $(i + 1); break } }')
}
_windows_at_size() {
    xwininfo -root -tree 2>/dev/null | awk -v size="$1" '{ for (i = 1; i < NF; i++) if (index($i, size "+") == 1) n++ } END { print n + 0 }'
}
game_picture_region() {
    local size="${1:-$GAME_W}x${2:-$GAME_H}" position root rw rh s x y
    root=$(root_size)
    IFS=x read -r rw rh <<<"$root"
    # The fullscreen driver's window of the X screen's size holding a mode of that size (not the start-up
    # dialogs' smaller one): the picture centred at the largest whole scale (the game's own window, of
    # another size, may still be listed beside it).
    if [ $# -eq 0 ] && [ "$size" != "$root" ] && [ "$(_windows_at_size "$root")" -ge 2 ] && [ "$(game_window_size)" != "$root" ]; then
        s=$((rw / GAME_W < rh / GAME_H ? rw / GAME_W : rh / GAME_H))
        [ "$s" -ge 1 ] || return 1
        _scaled_region "$s" $(((rw - GAME_W * s) / 2)) $(((rh - GAME_H * s) / 2))
        return 0
    fi
    position=$(_window_at_size "$size")
    if [ -n "$position" ]; then
        echo "$size$position"
        return 0
    fi
    [ $# -eq 0 ] || return 1
    # A window of a whole number of pictures.
    for s in 2 3 4 5 6; do
        position=$(_window_at_size "$((GAME_W * s))x$((GAME_H * s))")
        [ -n "$position" ] || continue
        IFS=+ read -r _ x y <<<"$position"
        _scaled_region "$s" "$x" "$y"
        return 0
    done
    return 1
}
# _scaled_region S X Y: the picture at scale S with its top-left corner at (X, Y) on the root window.
_scaled_region() {
    if [ "$1" = 1 ]; then echo "${GAME_W}x${GAME_H}+$2+$3"; else echo "$((GAME_W * $1))x$((GAME_H * $1))+$2+$3@$1"; fi
}
# game_window_size: "WxH" of the game's own window (class allegro), or nothing.
game_window_size() {
    local id
    id=$(xdotool search --class allegro 2>/dev/null | head -n 1)
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { if (w) print w "x" h }'
}
# picture_shown [W H]: whether the game's picture of that size is up (the game's mode is set): where
# game_picture_region finds it, something is drawn besides the pointer, and it is no start-up dialog (no
# thousands of pixels of the dialogs' grey, their palette's 48 of 63). Where the game's picture will be
# shown scaled, the dialogs are shown alike, on the display the game's picture will take, so the window
# tree alone cannot tell them apart, nor the black display with the dialogs' pointer on it before the mode
# selector is drawn.
DIALOG_GREY=c3c3c3
picture_shown() {
    local region s shot lit grey near_pointer X Y
    region=$(game_picture_region "$@") || return 1
    s=$(region_scale "$region")
    shot=$(screenshot .mode) || return 1
    eval "$(xdotool getmouselocation --shell 2>/dev/null)" || return 1
    X=$((X < 2 * s ? 0 : X - 2 * s)) Y=$((Y < 2 * s ? 0 : Y - 2 * s))
    lit=$("$(tool e2e_screen_probe)" lit "$shot") &&
        near_pointer=$("$(tool e2e_screen_probe)" lit "$shot" "$((20 * s))x$((20 * s))+$X+$Y") &&
        grey=$("$(tool e2e_screen_probe)" colour "$shot" "$DIALOG_GREY") || return 1
    [ $((lit - near_pointer)) -gt 0 ] && [ "$grey" -lt 2000 ]
}
# wait_mode_set [TIMEOUT]: until the game's picture is up.
wait_mode_set() { wait_until "${1:-$E2E_TIMEOUT}" "the game's mode (a ${GAME_W} x ${GAME_H} picture)" picture_shown; }

# picture_area W H X Y: a rectangle of the game's picture in root-window coordinates. The window tree is
# read again for up to two seconds when the picture is not found: a walk of the tree fails when a window
# comes or goes during it.
picture_area() {
    local picture= x y tries
    for tries in $(seq 1 20); do
        picture=$(game_picture_region) && break
        sleep 0.1
    done
    [ -n "$picture" ] || return 1
    local scale=1
    [[ "$picture" == *@* ]] && scale=${picture##*@}
    IFS='x+' read -r _ _ x y <<<"${picture%@*}"
    if [ "$scale" = 1 ]; then
        echo "${1}x${2}+$((x + $3))+$((y + $4))"
    else
        echo "$(($1 * scale))x$(($2 * scale))+$((x + $3 * scale))+$((y + $4 * scale))@$scale"
    fi
}

# picture_shows TEXT X Y left|right [opaque|R,G,B]: 0 when the game's picture now has TEXT in the library's
# font at (X, Y) (its left or right end), in white (on black when opaque; or in the colour R,G,B); 1 when it
# has not, 2 when there was no picture to look at.
picture_shows() {
    local shot region probe
    region=$(game_picture_region) || return 2
    probe=$(tool e2e_hiscore_probe) || return 2
    shot=$(screenshot .probe "$region") || return 2
    "$probe" shows "$@" <"$shot" >/dev/null
}

# The status line of play: light blue text in the top row.
STATUS_COLOUR="#b0e0fc"   # palette entry 7 of the game palette, (44, 56, 63) on the 0..63 scale
status_line_shown() {
    local shot
    shot=$(screenshot .status "$(picture_area 400 8 0 0)") || return 1
    [ "$(count_colour "$shot" "$STATUS_COLOUR" "" 4)" -ge 60 ]
}
# status_text: the status line of the game's picture, read from the screen.
status_text() {
    local shot reader
    reader=$(tool e2e_read_text) || return 1
    shot=$(screenshot .status "$(picture_area "$GAME_W" 8 0 0)") || return 1
    convert "$shot" -alpha off -fuzz 4% -fill white -opaque "$STATUS_COLOUR" \
        -fill black +opaque white -negate -strip -compress none pbm:- | "$reader"
}
status_says() { status_text | grep -q -- "$1"; }
# status_fps: the frame rate the status line shows ("(<strategy>, N fps)"); fails while it shows none.
status_fps() { status_text | sed -n 's/.*, \([0-9][0-9]*\) fps).*/\1/p' | grep .; }

# ship_pixels_at SHOT X: the ship's picture near its row in SHOT, counted in a 64-pixel wide box centred on
# column X.
ship_pixels_at() { non_black_pixels "$1" "$(picture_area 64 40 $(($2 - 32)) $((GAME_H - 62)))"; }

# Play's welcome line and the pause banner, white in the library's font.
BANNER="Welcome to Vexmoor II"
PAUSED="PAUSED - press P to play on"
in_play() { picture_shows "$BANNER" $((GAME_W / 2 - 4 * ${#BANNER})) 10 left; }
paused_shown() { picture_shows "$PAUSED" $((GAME_W / 2 - 4 * ${#PAUSED})) $((GAME_H / 2 - 4)) left; }
not_paused() { ! paused_shown; }

# Areas of the 640 x 480 picture, as W H X Y:
TOP_ROWS="640 24 0 0"         # the status line in play and on the frozen last frame; black when the title starts
LOGO_LEFT="120 100 0 160"     # the title logo's left end; black when the opening starts
SCROLLER="160 24 480 456"     # the title's scroller, lit once the title's animation runs
CORNER="120 160 0 320"        # off the GAME OVER box's diagonal: frozen under the box
STATUS_RIGHT="240 10 200 0"   # the status line's strategy and frame rate, which the box never crosses

# The tap probe: quick taps timed to the game's reaction, and waits that look at the picture every 2 ms.
# tap_probe ARGS...: runs it.
tap_probe() {
    local probe arg args=()
    probe=$(tool e2e_tap_probe) || exit 1
    for arg in "$@"; do args+=("${arg%@*}"); done  # a scaled picture's area, in the display's pixels
    "$probe" "${args[@]}"
}

# lit W H X Y [TIMEOUT_MS]: waits until something is drawn in that area of the picture.
lit() { tap_probe lit "$(picture_area "$1" "$2" "$3" "$4")" "${5:-60000}"; }

# The title's logo (its left part, where the zoom leaves it standing) and its scroller (the bottom right), in
# the picture of GAME_W x GAME_H.
title_logo_area() { picture_area 120 100 $((GAME_W / 2 - 320)) $((GAME_H / 2 - 80)); }
title_scroller_area() { picture_area 160 24 $((GAME_W - 160)) $((GAME_H - 24)); }
TITLE_LOGO_LIT=5000   # pixels lit in the logo's left part: 6240 on the standing logo, at most about 2000 in play

# title_ready: the title takes keys: its logo stands where the zoom leaves it and its scroller moves. The
# title throws away the keys typed while its logo zooms in, and only then starts the scroller; play and
# its frozen last frame never light that much of the logo's place.
title_ready() {
    local logo shot scroller lit
    logo=$(title_logo_area) && scroller=$(title_scroller_area) || return 1
    shot=$(screenshot .logo "$logo") && lit=$(non_black_pixels "$shot") || return 1
    [ "$lit" -ge "$TITLE_LOGO_LIT" ] && tap_probe moving "$scroller" 1000
}
# wait_title_ready [TIMEOUT]: until the title takes keys.
wait_title_ready() {
    wait_until "${1:-$E2E_TIMEOUT}" "the title to take keys (its logo standing, its scroller moving)" title_ready
}

# wait_game_over_box: plays on until the GAME OVER box turns over the frozen last frame: the status line's
# frame rate, which changes every second in play, stands still, and so does the bottom-left corner.
wait_game_over_box() {
    local deadline=$((SECONDS + 600))
    until tap_probe still "$(picture_area $STATUS_RIGHT)" 1500 1700 && tap_probe still "$(picture_area $CORNER)" 500 1000; do
        [ $SECONDS -ge $deadline ] && fail "no GAME OVER box"
    done
}
