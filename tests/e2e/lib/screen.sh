# screen.sh -- screenshots of the whole X screen, what they show, and waits for the screen to be drawn, to
# change or to stand still. Sourced by harness.sh.

# Screenshots are binary PPM files, taken and counted by a helper program: the image tools cost four
# times as much, and waits poll the screen several times a second while other tests run.
# screenshot NAME [GEOMETRY]: the whole X screen (or its WxH+X+Y part) as $E2E_WORK/NAME.ppm; prints the
# path.
# An area "WxH+X+Y@S" of a picture shown at the whole scale S is shot at the picture's own size (every S x
# S block taken as one pixel), so that the checks of the picture hold at any scale.
screenshot() {
    local file="$E2E_WORK/$1.ppm"
    if [[ "${2:-}" == *@* ]]; then
        "$(tool e2e_screen_probe)" shrunk "$file" "${2%@*}" "${2##*@}" || fail "screenshot $1 failed"
    else
        "$(tool e2e_screen_probe)" shot "$file" ${2:+"$2"} || fail "screenshot $1 failed"
    fi
    echo "$file"
}

# compare_screen REFERENCE NEW: one screenshot of the whole screen compared with the screenshot REFERENCE
# ("-": none); prints how many pixels differ and how many are lit, and keeps the screenshot as NEW (a
# path, or "-" for none) only when it differs. A poll is then one program and, while the screen stands
# still, writes nothing.
compare_screen() { "$(tool e2e_screen_probe)" compare "$@"; }

# pixels_differing A B [GEOMETRY]: how many pixels differ between two screenshots (optionally within
# a WxH+X+Y region).
pixels_differing() { "$(tool e2e_screen_probe)" differ "$@"; }
# colours_differing A B [GEOMETRY]: how many pixels differ as the game's 16-bit colours, for a picture the
# game wrote itself (its components scaled exactly) against a screenshot (the X server's are up to one off).
colours_differing() { "$(tool e2e_screen_probe)" differ16 "$@"; }

# non_black_pixels FILE [GEOMETRY]: how many pixels are not black.
non_black_pixels() { "$(tool e2e_screen_probe)" lit "$@"; }

# count_colour FILE COLOUR [GEOMETRY] [FUZZ%]: how many pixels have that colour (e.g. "#ff0000"). In an area
# "WxH+X+Y@S" of a picture shown at the whole scale S every S x S block counts as one pixel.
count_colour() {
    local file=$1 colour=$2 region=${3:-} fuzz=${4:-0}
    local crop=() w h
    if [[ "$region" == *@* ]]; then
        IFS='x+' read -r w h _ _ <<<"${region%@*}"
        crop=(-crop "${region%@*}" +repage -sample "$((w / ${region##*@}))x$((h / ${region##*@}))!")
    elif [ -n "$region" ]; then
        crop=(-crop "$region" +repage)
    fi
    convert "$file" "${crop[@]}" -alpha off -fuzz "$fuzz%" -fill white -opaque "$colour" -fill black +opaque white \
        -format '%[fx:round(mean*w*h)]' info:
}

_screen_drawn() {
    local counts differing lit
    counts=$(compare_screen - -) || return 1
    read -r differing lit <<<"$counts"
    [ "$lit" -gt 0 ]
}
# wait_screen_drawn [TIMEOUT]: until something is drawn on the screen.
wait_screen_drawn() { wait_until "${1:-$E2E_TIMEOUT}" "something on the screen" _screen_drawn; }

_E2E_REFERENCE=
_E2E_MIN_CHANGE=1
_screen_changed() {
    local counts differing lit
    counts=$(compare_screen "$_E2E_REFERENCE" -) || return 1
    read -r differing lit <<<"$counts"
    [ "$differing" -ge "$_E2E_MIN_CHANGE" ]
}
# wait_screen_change REFERENCE [TIMEOUT] [MIN_PIXELS]: until the screen differs from a screenshot by at
# least MIN_PIXELS pixels (default 1).
wait_screen_change() {
    _E2E_REFERENCE=$1
    _E2E_MIN_CHANGE=${3:-1}
    wait_until "${2:-$E2E_TIMEOUT}" "the screen to change" _screen_changed
}
# screen_changes_within SECONDS REFERENCE: whether the screen comes to differ from REFERENCE within
# SECONDS, without failing the test when it does not.
screen_changes_within() {
    local deadline=$((SECONDS + $1))
    _E2E_REFERENCE=$2
    _E2E_MIN_CHANGE=1
    while [ $SECONDS -lt "$deadline" ]; do
        _screen_changed && return 0
        sleep 0.2
    done
    return 1
}

# The still picture, once wait_screen_still has returned.
STILL_SHOT=
_E2E_STILL_SINCE=
_E2E_STILL_FOR=0
_screen_still() {
    local counts differing lit now
    counts=$(compare_screen "${STILL_SHOT:--}" "$E2E_WORK/.still.ppm") || return 1
    read -r differing lit <<<"$counts"
    now=${EPOCHREALTIME/./}
    if [ -n "$_E2E_STILL_SINCE" ] && [ "$differing" = 0 ]; then
        [ $((now - _E2E_STILL_SINCE)) -ge "$_E2E_STILL_FOR" ]
        return
    fi
    [ "$lit" -gt 0 ] || return 1
    mv "$E2E_WORK/.still.ppm" "$E2E_WORK/.still-first.ppm"
    STILL_SHOT="$E2E_WORK/.still-first.ppm"
    _E2E_STILL_SINCE=$now
    return 1
}
# wait_screen_still [TIMEOUT] [SECONDS]: until the screen has shown the same picture, with something drawn
# on it, for SECONDS (default 0.4): a dialog or a frozen frame has been drawn and has settled. The picture
# is then in $STILL_SHOT.
wait_screen_still() {
    still_from_now "${2:-0.4}"
    wait_until "${1:-$E2E_TIMEOUT}" "the screen to stand still" _screen_still
}
# still_from_now SECONDS: starts a new watch for a picture that stands SECONDS, for a caller that polls
# _screen_still itself together with other conditions.
still_from_now() {
    _E2E_STILL_SINCE=
    STILL_SHOT=
    _E2E_STILL_FOR=$(awk -v s="$1" 'BEGIN { printf "%d", s * 1000000 }')
}
