# startup.sh -- through the start-up dialogs (the mode selector, the strategy dialog) to the title screen,
# and from the title into play. Sourced by harness.sh.

# wait_first_picture: the game's window is up and its first picture (the mode selector, or an alert before
# it) is drawn and stands still; the picture is then in $STILL_SHOT.
wait_first_picture() {
    wait_window
    wait_screen_drawn
    wait_screen_still
}

# pass_mode_selector [KEYS...]: in the mode selector, once it stands still, presses KEYS (default: Return,
# accepting 640 x 480 at 16 bits) and waits until the strategy dialog has replaced it and stands still. The
# selector's picture stays in $SELECTOR_SHOT.
SELECTOR_SHOT=
pass_mode_selector() {
    wait_first_picture
    SELECTOR_SHOT="$E2E_WORK/.selector.ppm"
    cp "$STILL_SHOT" "$SELECTOR_SHOT"
    if [ $# -eq 0 ]; then press Return; else press "$@"; fi
    # The strategy dialog replaces the selector: thousands of pixels change, not just a button's.
    wait_screen_change "$SELECTOR_SHOT" "$E2E_TIMEOUT" 3000
    wait_screen_still
}

# choose_strategy [KEYS...]: in the strategy dialog, moves the list by KEYS from its preset ("Dirty
# rectangles", the last row; Up Up Up Up is "Double buffered", Up Up Up "Page flipping") and accepts.
choose_strategy() { press "$@" Return; }

# accept_presets: Enter on every picture before the game's mode is set (a start-up alert, the mode
# selector, the strategy dialog), once that picture stands still, until the game's picture is up. An
# Enter that arrives while the game is still building the picture can be lost, so it is pressed again
# until the picture goes away.
_mode_set_or_still() { picture_shown || _screen_still; }
accept_presets() {
    local give_up=$((SECONDS + 3 * E2E_TIMEOUT)) before="$E2E_WORK/.before_enter.ppm"
    wait_window
    until picture_shown; do
        [ $SECONDS -ge $give_up ] && fail "the game's mode was never set"
        game_running || fail "the game ended during start-up"
        still_from_now 0.4
        wait_until "$E2E_TIMEOUT" "a dialog to stand still" _mode_set_or_still
        picture_shown && break
        cp "$STILL_SHOT" "$before"
        press Return
        screen_changes_within 3 "$before"
    done
}

# leave_title KEY: once the title takes keys (its zoom throws them away), one tap of KEY, which must take the
# game from the title into the opening (the logo goes dark).
leave_title() {
    wait_title_ready
    tap_probe tap "$(game_window)" "$1" 80 10000 "$(title_logo_area)" >/dev/null || fail "the opening never began"
}

# start_playing [SWITCHES...]: the game started with SWITCHES and the presets, then End (which play ignores)
# until play shows its welcome line: the first leaves the title, the next skips the opening.
start_playing() { start_playing_with "" "$@"; }
# start_playing_with STRATEGY_KEYS [SWITCHES...]: the same with the strategy chosen by STRATEGY_KEYS (see
# choose_strategy; "" for the preset).
start_playing_with() {
    local keys=$1
    shift
    start_game -jumpstart "$@"
    if [ -z "$keys" ]; then
        accept_presets
    else
        pass_mode_selector
        # shellcheck disable=SC2086
        choose_strategy $keys
        wait_mode_set
    fi
    enter_play
}

# enter_play: from the title (or the opening), End (which play ignores) until play shows its welcome line:
# the first leaves the title, the next skips the opening.
enter_play() {
    local deadline=$((SECONDS + 120))
    until in_play; do
        [ $SECONDS -ge $deadline ] && fail "play never began"
        game_running || fail "the game ended before play"
        press End 2>/dev/null || true
        sleep 0.5
    done
}
