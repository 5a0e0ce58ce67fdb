# test_replay_random_game.sh -- a game played with random keys is recorded; played back by the quick
# check (with no X display) it finds the same score and tick count as the game that made it, and watched under each strategy
# that works on X11 it ends with the same line after its GAME OVER box. A playback at another screen
# size, and a recording that is missing, cut short or foreign, are refused with exit code 1.
source "$(dirname "$0")/lib/harness.sh"
E2E_SCREEN=1280x1024x24
e2e_setup "$@"

# The game: a shot and a nuke, then random keys until the ship is wrecked (or Escape after a minute).
play_from_start 640 480 Return
play_keys 4711 60
keep_recording "$E2E_WORK/game.vxr"
quit_game
ticks=$(recorded_ticks "$E2E_WORK/game.vxr")
score=$(recorded_score "$E2E_WORK/game.vxr")
[ "$ticks" -gt 100 ] || fail "the recorded game has only $ticks ticks"
echo "recorded: score $score after $ticks ticks"

# The quick check: no display, as fast as the world runs.
verify_without_display game.vxr
code=$?
expected="replay game.vxr: score $score after $ticks ticks, matches the recording"
grep -qx "$expected" "$E2E_WORK/verify.out" || fail "quick check printed $(grep '^replay' "$E2E_WORK/verify.out"), expected: $expected"
[ "$code" = 0 ] || fail "quick check exit code $code"

# Watched as a game: the preset mode, the strategy picked by KEYS; the GAME OVER box (or the end of an
# abandoned game) ends it, a key leaves the box.
watch_under() {
    local keys=$1 name=$2
    start_game -jumpstart -replay game.vxr
    pass_mode_selector
    # shellcheck disable=SC2086
    choose_strategy $keys
    wait_mode_set
    # Return leaves the GAME OVER box once it is up; play itself reads nothing live.
    press_until_exit 0 Return $((ticks / 100 + 120))
    grep -qx "$expected" "$E2E_WORK/game.out" || fail "watching under $name printed $(grep '^replay' "$E2E_WORK/game.out")"
    echo "watched under $name: matches"
}
watch_under "" "dirty rectangles"
watch_under "Up Up Up" "page flipping"
watch_under "Up Up Up Up" "double buffered"

# Another screen size is refused with a message, exit code 1.
: >"$XMESSAGE_LOG"
start_game -jumpstart -replay game.vxr
wait_first_picture  # the mode selector; the refusal follows it, before the strategy dialog
press Tab Down Return
wait_exit 1
message_text | grep -q "was recorded at 640 x 480 and plays back only at that size" ||
    fail "no refusal of another size: $(message_text)"

# Files that cannot be played: a clear line on stderr, exit code 1, no X needed to say so.
head -c 100 "$E2E_WORK/game.vxr" >"$E2E_WORK/cut.vxr"
printf 'not a replay at all' >"$E2E_WORK/foreign.vxr"
for case in "missing.vxr:cannot be opened" "cut.vxr:is cut short" "foreign.vxr:is not a replay of this game"; do
    file=${case%%:*} reason=${case#*:}
    (cd "$E2E_WORK" && DISPLAY= "$GAME" -replay "$file") >"$E2E_WORK/bad.out" 2>&1
    code=$?
    [ "$code" = 1 ] || fail "$file: exit code $code"
    grep -q "^replay $file: it $reason" "$E2E_WORK/bad.out" || fail "$file: $(cat "$E2E_WORK/bad.out")"
done
pass
