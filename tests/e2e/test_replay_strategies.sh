# test_replay_strategies.sh -- a game recorded under each screen-update strategy that works on X11 (dirty
# rectangles, page flipping, double buffered: each draws and shows its frames its own way and at its own
# frame rate), and one at a frame-rate limit of 60, verifies the same with no X display as with one: the
# quick check finds the game's score and ticks and says "matches the recording" either way.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# Each case: the keys that pick the strategy from the preset (choose_strategy), its name, the seed of the
# random keys, the game's further switches.
cases=("|dirty-rectangles|101|" "Up Up Up|page-flipping|102|" "Up Up Up Up|double-buffered|103|"
       "|dirty-rectangles-at-60-fps|104|-fps 60")
for case in "${cases[@]}"; do
    IFS='|' read -r keys name seed switches <<<"$case"
    rm -rf "$E2E_WORK/replays"
    # shellcheck disable=SC2086
    start_playing_with "$keys" $switches
    play_keys "$seed" 20
    keep_recording "$E2E_WORK/$name.vxr"
    quit_game
    expected=$(matching_line "$name.vxr")

    verify_without_display "$name.vxr"
    code=$?
    grep -qx "$expected" "$E2E_WORK/verify.out" && [ "$code" = 0 ] ||
        fail "$name, no display: exit code $code, printed: $(cat "$E2E_WORK/verify.out"); expected: $expected"

    (cd "$E2E_WORK" && "$GAME" -replay "$name.vxr" -verify) >"$E2E_WORK/verify.out" 2>&1
    code=$?
    grep -qx "$expected" "$E2E_WORK/verify.out" && [ "$code" = 0 ] ||
        fail "$name, display $DISPLAY: exit code $code, printed: $(cat "$E2E_WORK/verify.out"); expected: $expected"
    echo "$name: $expected, with and without a display"
done
pass
