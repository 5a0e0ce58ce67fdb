# fullscreen.sh -- which kind of display the game runs in (the library's fullscreen driver or a window),
# switching it with Alt+Enter or F11, and the shim that makes a switch slow or refused. Sourced by
# harness.sh.

# The X screen's size, "WxH".
root_size() { xwininfo -root 2>/dev/null | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }'; }

# _window_facts ID: "WxH viewable override" of a window: its size, whether it is shown (yes/no) and whether
# it is override-redirect (yes/no, the mark of the fullscreen driver's window, which no window manager
# decorates or moves).
_window_facts() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /^  Width:/ { w = $2 } /^  Height:/ { h = $2 }
        /Map State:/ { shown = ($3 == "IsViewable") ? "yes" : "no" }
        /Override Redirect State:/ { o = $4 }
        END { if (w) print w "x" h, shown, o }'
}

# window_kind: "fullscreen" while a shown override-redirect window of the X screen's size holds the game's
# picture (GAME_W x GAME_H centred in it, or the picture shown scaled in a child of its size); "window" while
# the game's own window (class "allegro") is shown at a whole number of pictures and no such fullscreen
# window is; fails while neither holds (during a switch).
window_kind() {
    local root top facts size shown override picture child
    root=$(root_size)
    for top in $(xwininfo -root -children 2>/dev/null | awk '/^     0x/ { print $1 }'); do
        read -r size shown override <<<"$(_window_facts "$top")"
        [ "$size" = "$root" ] && [ "$shown" = yes ] && [ "$override" = yes ] || continue
        # the picture's own size, or the X screen's when the picture is shown scaled in it
        picture=$(xwininfo -id "$top" -children 2>/dev/null |
            awk -v size="${GAME_W}x${GAME_H}" -v root="$root" '/^     0x/ && (index($0, " " size "+") || index($0, " " root "+")) { print $1; exit }')
        [ -n "$picture" ] || continue
        echo fullscreen
        return 0
    done
    child=$(game_window) || return 1
    [ -n "$child" ] || return 1
    read -r size shown override <<<"$(_window_facts "$child")"
    [ "$shown" = yes ] && [ "$override" = no ] || return 1
    local w h
    IFS=x read -r w h <<<"$size"
    # a whole number of pictures
    [ $((w % GAME_W)) = 0 ] && [ $((h % GAME_H)) = 0 ] && [ $((w / GAME_W)) = $((h / GAME_H)) ] || return 1
    echo window
}
kind_is() { [ "$(window_kind)" = "$1" ]; }
kind_is_not() { local kind; kind=$(window_kind) && [ "$kind" != "$1" ]; }

# switch_kind KEY...: presses the keys (e.g. F11, or alt+Return) once the game shows a kind, and again only
# after a few seconds without a change, until the other kind is shown; prints the new kind.
switch_kind() {
    local before
    wait_until "$E2E_TIMEOUT" "a fullscreen or windowed picture" window_kind >/dev/null
    before=$(window_kind)
    press_until "$E2E_TIMEOUT" "a switch from $before ($*)" "$*" kind_is_not "$before" >&2
    window_kind
}

# with_mode_shim: the games started from now on get the mode shim (e2e_fullscreen_mode_shim.so) preloaded;
# export FULLSCREEN_SHIM_DELAY_MS and FULLSCREEN_SHIM_REFUSE to set it (see the shim). without_mode_shim
# ends that.
with_mode_shim() { E2E_GAME_PRELOAD=$(tool e2e_fullscreen_mode_shim.so) || exit 1; }
without_mode_shim() { E2E_GAME_PRELOAD=; }
