# test_desktop_focus.sh -- play pauses by itself when the game's window loses the keyboard focus to
# another window, and P plays on once the focus is back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../hiscore/e2e_hiscore.sh"
e2e_setup "$@"
build_hiscore_probe

BANNER="Welcome to Vexmoor II"
PAUSED="PAUSED - press P to play on"
in_play() { picture_shows "$BANNER" $((GAME_W / 2 - 4 * ${#BANNER})) 10 left; }
paused_shown() { picture_shows "$PAUSED" $((GAME_W / 2 - 4 * ${#PAUSED})) $((GAME_H / 2 - 4)) left; }

start_game -jumpstart -cheat
accept_presets
deadline=$((SECONDS + 120))
until in_play; do
    [ $SECONDS -ge $deadline ] && fail "play never began"
    press space 2>/dev/null || true   # leaves the title, then skips the opening
    sleep 0.5
done
paused_shown && fail "paused before the focus left"

# Another program's window takes the keyboard focus.
xlogo -geometry 100x100+0+0 >/dev/null 2>&1 &
other=$!
other_window() { xdotool search --class xlogo 2>/dev/null | head -n 1; }
has_window() { [ -n "$(other_window)" ]; }
wait_until 30 "the other window" has_window
xdotool windowfocus --sync "$(other_window)" || fail "could not move the focus"
wait_until 30 "the game to pause" paused_shown
kill "$other"

press p
not_paused() { ! paused_shown; }
wait_until 30 "play to go on" not_paused
press_until_exit 0 Escape 120
pass
