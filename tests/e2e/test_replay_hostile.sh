# test_replay_hostile.sh -- recordings no game played, as a stranger could send them, given to the quick
# check (-replay FILE -verify, with no X display): each ends at once with its verdict and exit code 1, never a crash, a hang or
# a "matches". A screen size the game cannot be played at and effects steps out of proportion to the play
# time are refused before anything runs; a recording of no ticks is compared at its end like any other.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

forge=$(tool e2e_replay_forge)
# Each case: file, the forge's TICKS and options, the line the game must print (a regular expression).
cases=(
    "narrow.vxr|100 --size 32x480|^replay narrow.vxr: it is damaged \(its screen size, 32 x 480, is not one the game plays at: 320 x 200 up to 6400 x 8192\)\.$"
    "wide.vxr|100 --size 7680x4320|^replay wide.vxr: it is damaged \(its screen size, 7680 x 4320, is not one"
    "no-ticks.vxr|0 --score 999999 --end over|^replay no-ticks.vxr: score 0 after 0 ticks, differs from the recording at tick 0$"
    "busy.vxr|1000 --steps 100000|^replay busy.vxr: it asks for more effects steps than its play time allows \(100000000 in 10.0 seconds of play; a playback runs at most 1250:"
)
for case in "${cases[@]}"; do
    IFS='|' read -r file forged line <<<"$case"
    # shellcheck disable=SC2086
    "$forge" "$E2E_WORK/$file" $forged || fail "$file: the forge failed"
    # A hundred million effects steps would run for hours: the time-out stands for "never a hang" (a
    # kill follows ten seconds after the quit signal, should the game not stop for it).
    (cd "$E2E_WORK" && timeout -k 10 120 env -u DISPLAY "$GAME" -replay "$file" -verify) >"$E2E_WORK/game.out" 2>&1
    code=$?
    [ "$code" = 1 ] || fail "$file: exit code $code (124: still running after two minutes; 136: a division by zero)"
    grep -Eq "$line" "$E2E_WORK/game.out" || fail "$file: expected a line like '$line'"
    echo "$file: $(head -n 1 "$E2E_WORK/game.out")"
done
pass
