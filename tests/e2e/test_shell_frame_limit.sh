# test_shell_frame_limit.sh -- the frame-rate limit: with "-fps 60" the status line's frame rate reads 60
# give or take a few, and never more in the seconds after; so does "-fps display" under an X server that
# reports no refresh rate; without a limit it reads far more; a limit that cannot be ("-fps -5", "-fps
# fast", "-fps 1001") ends the program with exit code 1 and says why, before any window.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

NEAR=3      # "60 fps" give or take a timer second that counted one frame more or less
FAR_MORE=150

# fps_between LOW HIGH: the status line's frame rate is within LOW..HIGH now.
fps_between() {
    local fps
    fps=$(status_fps) || return 1
    [ "$fps" -ge "$1" ] && [ "$fps" -le "$2" ]
}
fps_at_least() {
    local fps
    fps=$(status_fps) || return 1
    [ "$fps" -ge "$1" ]
}

# Limited: the rate comes to 60, and the readings a second apart after it never go above it. (Below it is
# the machine: on a busy one the game may not get the processor time for every frame.)
start_playing -cheat -fps 60
wait_until 120 "a frame rate of 60 with -fps 60" fps_between $((60 - NEAR)) $((60 + NEAR))
for reading in 1 2 3 4 5; do
    sleep 1
    fps=$(status_fps) || fail "no frame rate in the status line: '$(status_text)'"
    [ "$fps" -le $((60 + NEAR)) ] || fail "-fps 60 played at $fps frames a second (reading $reading)"
done
press Escape
press_until_exit 0 Escape 120

# "display" is the display's refresh rate, which this X server does not report: 60.
start_playing -cheat -fps display
wait_until 120 "a frame rate of 60 with -fps display" fps_between $((60 - NEAR)) $((60 + NEAR))
press Escape
press_until_exit 0 Escape 120

# Without a limit the same game shows far more frames.
start_playing -cheat
wait_until 120 "a frame rate of at least $FAR_MORE without a limit" fps_at_least $FAR_MORE
press Escape
press_until_exit 0 Escape 120

# Limits that cannot be are refused at once.
for limit in -5 fast 1001; do
    start_game -jumpstart -fps "$limit"
    wait_exit 1 30
    grep -q -- "-fps takes a frame rate limit: .*not \"$limit\"" "$E2E_WORK/game.out" ||
        fail "-fps $limit: no word why: $(cat "$E2E_WORK/game.out")"
    window_exists && fail "-fps $limit opened a window"
done
no_message "the refused limits"
pass
