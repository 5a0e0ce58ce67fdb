# test_fullscreen_screens.sh -- F11 and then Alt+Enter switch between fullscreen and a window on every
# screen that shows frames: the title, play, the pause, the GAME OVER box and the name entry. After each
# switch the screen is whole again in the other kind: the title's logo stands as before and its scroller
# moves, play goes on without pausing, the paused frame and its banner come back, the GAME OVER box turns
# over the same frozen last frame, the name entry shows its prompt and takes the name. The kind chosen last
# is the one the next start opens in, and the game ends with exit code 0.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

GAME_AREA="$GAME_W $GAME_H 0 0"

# picture_shot NAME: a screenshot of the game's picture alone (wherever the kind puts it).
picture_shot() { screenshot "$1" "$(picture_area $GAME_AREA)"; }

# differing_at_most LIMIT BEFORE AFTER WHAT: the two pictures of the same screen differ in at most LIMIT
# pixels (what moves there: stars, animations), not in a blank or a stale picture.
differing_at_most() {
    local count
    count=$(pixels_differing "$2" "$3") || fail "$4: the pictures could not be compared"
    echo "$4: $count pixels differ after the switch"
    [ "$count" -le "$1" ] || fail "$4: $count pixels differ after the switch (at most $1 expected): $2 $3"
}

# both_keys WHAT CHECK...: F11, then Alt+Enter, each once CHECK holds (the screen stands ready), each one
# switching the kind; CHECK must hold again after each.
both_keys() {
    local what=$1 key kind
    shift
    for key in F11 alt+Return; do
        wait_until 60 "$what before $key" "$@"
        kind=$(switch_kind "$key")
        echo "$what: $key switched to $kind"
        wait_until 60 "$what after $key (now $kind)" "$@"
    done
}

# The first game: the ship cannot be wrecked, so play and the pause last as long as the checks take.
start_game -jumpstart -cheat
accept_presets
# (the picture's window can be listed a moment before the fullscreen window around it is shown)
wait_until 60 "the preset driver's fullscreen picture" kind_is fullscreen

# The title: the logo stands where it stood (the stars pass behind it), the scroller moves again.
wait_title_ready
logo_before=$(screenshot logo-before "$(title_logo_area)")
both_keys "the title" title_ready
differing_at_most 600 "$logo_before" "$(screenshot logo-after "$(title_logo_area)")" "the title's logo"
kind=$(switch_kind F11)
[ "$kind" = window ] || fail "the title: F11 did not switch to a window"
wait_title_ready

# Play, in a window now: it goes on after each switch, without the pause banner.
enter_play
playing_on() { in_play && ! paused_shown && status_line_shown; }
both_keys "play" playing_on

# The pause: the same frozen frame with its banner (only the aliens' animation phase may differ).
press_until 30 "the paused banner" p paused_shown
paused_before=$(picture_shot paused-before)
both_keys "the pause" paused_shown
differing_at_most 3000 "$paused_before" "$(picture_shot paused-after)" "the pause"
press_until 30 "play to go on" p playing_on
title=$(xdotool getwindowname "$(game_window)" 2>/dev/null)
[ "$title" = "Vexmoor II" ] || fail "the window's title after the switches: '$title'"
hold Escape 80
press_until_exit 0 Escape
grep -qx "driver = autodetect windowed" "$XDG_CONFIG_HOME/vexmoor/vexmoor.cfg" ||
    fail "the window was not remembered: $(cat "$XDG_CONFIG_HOME/vexmoor/vexmoor.cfg")"

# The second start opens in a window, as switched to last; its game ends when an alien rams the ship.
E2E_KEEP_CHOICES=1 start_game -jumpstart
accept_presets
wait_title_ready
kind_is window || fail "the next start opened $(window_kind), a window expected"
enter_play

# The GAME OVER box: the frozen frame under it comes back whole (its bottom-left corner is never crossed
# by the box) and the box goes on turning.
wait_game_over_box
corner_before=$(screenshot corner-before "$(picture_area $CORNER)")
box_turning() { tap_probe still "$(picture_area $CORNER)" 300 600 && tap_probe moving "$(picture_area $GAME_AREA)" 1000; }
both_keys "the GAME OVER box" box_turning
differing_at_most 0 "$corner_before" "$(screenshot corner-after "$(picture_area $CORNER)")" "the frozen last frame"

# The name entry: the prompt comes back, the name typed before and after the switches is kept.
play_to_name_prompt
type_text "Fu"
entry_before=$(picture_shot entry-before)
both_keys "the name entry" prompt_shown
differing_at_most 200 "$entry_before" "$(picture_shot entry-after)" "the name entry"
type_text "ll"
press Return
wait_until 60 "the name to be saved" row_saved "Full"

# The title again, still in a window.
wait_title_ready
kind_is window || fail "the title after the game: $(window_kind), a window expected"
press_until_exit 0 Escape
pass
