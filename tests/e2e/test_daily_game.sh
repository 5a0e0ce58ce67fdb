# test_daily_game.sh -- the daily game. The title shows "D daily game" beside "F2 settings"; D starts the
# daily game of the clock's date (the banner names it), an ordinary key an ordinary game, and with -daily
# every key that leaves the title starts the daily game. A daily game started just before midnight stays
# that day's game after it: its recording says so, verifies with and without a display and plays back to
# the same end under two strategies at two frame limits. A daily game's score enters the local table like
# any other, and the score server (on SQLite) takes its recording on its day and lists it in its table. The dates come from the game's test clock (VEXMOOR_TEST_CLOCK).
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

LEAP_DAY=2028-02-29
SUMMER_DAY=2027-06-15

# daily_banner DATE: play's banner names the daily game of DATE.
daily_banner() {
    local text="Daily game of $1"
    picture_shows "$text" $((GAME_W / 2 - 4 * ${#text})) 10 left
}
# The title's two hints, dim, side by side above the scroller (their pair centred at 640 x 480).
HINT_COLOUR=128,128,160
hints_shown() {
    picture_shows "F2 settings" 216 $((GAME_H - 36)) left "$HINT_COLOUR" &&
        picture_shows "D daily game" 328 $((GAME_H - 36)) left "$HINT_COLOUR"
}
# step TEXT: what the test checks next.
step() { echo "== $1"; }
# picture_kept NAME: the game's picture now, kept in the work folder as NAME.ppm (E2E_KEEP=1 keeps it).
picture_kept() { screenshot "$1" "$(game_picture_region)" >/dev/null; }
# skip_opening_until CHECK...: End (which play ignores) until CHECK holds: it skips the opening.
skip_opening_until() {
    local deadline=$((SECONDS + 120))
    until "$@"; do
        [ $SECONDS -ge $deadline ] && fail "play never showed what $* looks for"
        game_running || fail "the game ended before play"
        press End 2>/dev/null || true
        sleep 0.5
    done
}

step "D starts the daily game, which stays its day's game past midnight"
started=$SECONDS
VEXMOOR_TEST_CLOCK=${LEAP_DAY}T23:59:25 start_game -jumpstart -cheat
accept_presets
wait_title_ready
wait_until 30 "the title's hints \"F2 settings\" and \"D daily game\"" hints_shown
picture_kept title
leave_title d
skip_opening_until daily_banner "$LEAP_DAY"
in_play && fail "a daily game still shows the ordinary welcome"
picture_kept daily-play
# Random keys until the game's clock, which started at 23:59:25 with the game, is well past midnight.
play_keys 2028 $((started + 50 - SECONDS))
[ $((SECONDS - started)) -ge 45 ] || fail "the game ended before midnight"
daily_banner "$LEAP_DAY" || fail "after midnight the banner no longer names $LEAP_DAY"
keep_recording "$E2E_WORK/daily.vxr"
quit_game
expected=$(matching_line daily.vxr)
[ "$(recorded_ticks "$E2E_WORK/daily.vxr")" -gt 1000 ] || fail "the daily game recorded too few ticks"
[ "$(recorded_daily_day "$E2E_WORK/daily.vxr")" = 21243 ] ||
    fail "the recording keeps day $(recorded_daily_day "$E2E_WORK/daily.vxr"), not 21243 ($LEAP_DAY)"
said_daily="replay daily.vxr: the daily game of $LEAP_DAY"

step "the daily recording verifies with and without a display"
verify_without_display daily.vxr
code=$?
grep -qx "$expected" "$E2E_WORK/verify.out" && grep -qx "$said_daily" "$E2E_WORK/verify.out" && [ "$code" = 0 ] ||
    fail "no display: exit code $code, printed: $(cat "$E2E_WORK/verify.out"); expected: $expected"
(cd "$E2E_WORK" && "$GAME" -replay daily.vxr -verify) >"$E2E_WORK/verify.out" 2>&1
code=$?
grep -qx "$expected" "$E2E_WORK/verify.out" && grep -qx "$said_daily" "$E2E_WORK/verify.out" && [ "$code" = 0 ] ||
    fail "display $DISPLAY: exit code $code, printed: $(cat "$E2E_WORK/verify.out"); expected: $expected"

step "the daily controls play back to the same end under two strategies at two frame limits"
# watch_daily STRATEGY_KEYS NAME [SWITCHES...]: the recording watched as a game; it says it is the daily
# game of its date, and ends with the same line: the same end hash as the game that made it.
watch_daily() {
    local keys=$1 name=$2
    shift 2
    start_game -jumpstart -replay daily.vxr "$@"
    pass_mode_selector
    # shellcheck disable=SC2086
    choose_strategy $keys
    wait_mode_set
    skip_opening_until daily_banner "$LEAP_DAY"
    press_until_exit 0 Return $(($(recorded_ticks "$E2E_WORK/daily.vxr") / 100 + 120))
    grep -qx "$expected" "$E2E_WORK/game.out" || fail "watched under $name printed $(grep '^replay' "$E2E_WORK/game.out")"
    echo "watched under $name: $expected"
}
watch_daily "" "dirty rectangles, no frame limit"
watch_daily "Up Up Up" "page flipping at 60 frames a second" -fps 60

step "an ordinary key plays an ordinary game, D the daily game, whose score enters the table"
export VEXMOOR_TEST_CLOCK=$SUMMER_DAY
start_game -jumpstart
accept_presets
leave_title End
skip_opening_until in_play
daily_banner "$SUMMER_DAY" && fail "an ordinary game says it is the daily game"
press_until 60 "the title after Escape" Escape title_ready
leave_title d
skip_opening_until daily_banner "$SUMMER_DAY"
enter_name Daily
wait_until 60 "the daily game's row to be saved" row_saved Daily
[ "$(saved_row Daily)" -gt 0 ] || fail "the daily game's row holds $(saved_row Daily)"
check_row_recording 1 "$(saved_row Daily)"
[ "$(recorded_daily_day "$E2E_WORK/replays/best-1.vxr")" = 20984 ] || fail "the row's recording is not the daily game of $SUMMER_DAY"
quit_game

step "the daily game played with D is taken by the score server on its day and listed in its table"
scores_database
cp "$E2E_WORK/replays/best-1.vxr" "$E2E_WORK/summer.vxr"
VEXMOOR_TEST_CLOCK=${SUMMER_DAY}T12:00:00 start_scores
submit Daily "$E2E_WORK/summer.vxr"
[ "$SUBMIT_STATUS" = 201 ] && [ "$(json "$SUBMIT_BODY" .daily)" = "$SUMMER_DAY" ] ||
    fail "the server took the daily game with status $SUBMIT_STATUS: $(cat "$SUBMIT_BODY")"
curl -sS -f --max-time 60 -o "$E2E_WORK/daily.json" "$SCORES_URL/api/v1/daily?width=640&height=480" || fail "today's table"
[ "$(json "$E2E_WORK/daily.json" '.date + " " + .scores[0].name')" = "$SUMMER_DAY Daily" ] ||
    fail "today's table does not list the game: $(cat "$E2E_WORK/daily.json")"
stop_scores

step "with -daily every key that leaves the title starts the daily game"
start_game -jumpstart -daily
accept_presets
leave_title space
skip_opening_until daily_banner "$SUMMER_DAY"
press_until 60 "the title after Escape" Escape title_ready
press_until_exit 0 Escape
unset VEXMOOR_TEST_CLOCK
pass
