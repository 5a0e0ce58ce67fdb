# test_scores_moderation.sh -- an operator moderates the hall of fame of a running server from another
# process, on the database SCORES_BACKEND names: a removed score leaves the lists, the page and its
# recording's download, `removed` tells when and why, the same file may come back unless its game was
# banned, a banned network is refused while another is not, bans outlast a restart, and wrong orders
# change nothing and say why.
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_setup "$@"
scores_database
golden="$E2E_REPO/tests/replay/golden/format3"
work="$E2E_WORK"

# operator ARGS...: the operator's command on the server's database; its exit code in OPERATOR_CODE, its
# standard error in $work/operator.err, its output in $work/operator.out.
operator() {
    OPERATOR_CODE=0
    "$SCORES_SERVER" "$@" --db "$SCORES_DB" >"$work/operator.out" 2>"$work/operator.err" || OPERATOR_CODE=$?
}

status_of() { curl -sS -o /dev/null -w '%{http_code}' --max-time 60 "$SCORES_URL$1"; }

start_scores --rate 1000 --trusted-proxy 127.0.0.1
submit "Bot Pilot" "$golden/640x480.vxr" -H "X-Forwarded-For: 192.0.2.7"
[ "$SUBMIT_STATUS" = 201 ] || fail "the first submission: $SUBMIT_STATUS $(cat "$SUBMIT_BODY")"
bot=$(json "$SUBMIT_BODY" .id)
submit "Spammer" "$golden/800x600.vxr" -H "X-Forwarded-For: 198.51.100.23"
[ "$SUBMIT_STATUS" = 201 ] || fail "the second submission: $SUBMIT_STATUS $(cat "$SUBMIT_BODY")"
spam=$(json "$SUBMIT_BODY" .id)

# A removal while the server serves: the row, its recording and its line on the page are gone.
operator remove "$bot" --reason "played by a program"
[ "$OPERATOR_CODE" = 0 ] || fail "remove: exit code $OPERATOR_CODE: $(cat "$work/operator.err")"
grep -q "removed score $bot (Bot Pilot, .* from 192.0.2.7) and its recording; banned: -; reason: played by a program" \
    "$work/operator.err" || fail "remove does not log what it removed: $(cat "$work/operator.err")"
list 640 480
[ "$(json "$work/list.json" '.scores | length')" = 0 ] || fail "the removed score is still listed: $(cat "$work/list.json")"
[ "$(status_of "/api/v1/scores/$bot/replay")" = 404 ] || fail "the removed score's recording can still be downloaded"
curl -sS --max-time 60 "$SCORES_URL/" | grep -q "Bot Pilot" && fail "the page still shows the removed score"
operator removed
[ "$OPERATOR_CODE" = 0 ] || fail "removed: exit code $OPERATOR_CODE"
[ "$(sed -n 1p "$work/operator.out")" = "$(printf 'id\tremoved\tname\tscore\tsize\tsubmitted\taddress\tbanned\treason')" ] ||
    fail "removed: its header: $(cat "$work/operator.out")"
grep -qP "^$bot\t20[0-9-]+ [0-9:]+ UTC\tBot Pilot\t-?[0-9]+\t640x480\t.*\t192.0.2.7\t-\tplayed by a program$" "$work/operator.out" ||
    fail "removed does not list the removal: $(cat "$work/operator.out")"

# Not banned, the same game may come back (under a better name, say) ...
submit "Pilot" "$golden/640x480.vxr" -H "X-Forwarded-For: 192.0.2.7"
[ "$SUBMIT_STATUS" = 201 ] || fail "the game after a removal without a ban: $SUBMIT_STATUS $(cat "$SUBMIT_BODY")"
again=$(json "$SUBMIT_BODY" .id)
# ... banned, it may not.
operator remove "$again" --reason "a bot after all" --ban
[ "$OPERATOR_CODE" = 0 ] || fail "remove --ban: exit code $OPERATOR_CODE: $(cat "$work/operator.err")"
grep -q "banned: the game; reason: a bot after all" "$work/operator.err" || fail "remove --ban: $(cat "$work/operator.err")"
expect_refusal 403 "an operator removed this game from the hall of fame" "Pilot" "$golden/640x480.vxr" \
    -H "X-Forwarded-For: 203.0.113.5"

# A network banned for an hour: every address in it is refused, others are not.
operator remove "$spam" --reason "spam names" --ban-prefix-hours 1
[ "$OPERATOR_CODE" = 0 ] || fail "remove --ban-prefix-hours: exit code $OPERATOR_CODE: $(cat "$work/operator.err")"
grep -q "banned: 198.51.100.0/24 until 20" "$work/operator.err" || fail "remove --ban-prefix-hours: $(cat "$work/operator.err")"
expect_refusal 403 "an operator refused submissions from your network until 20" "Other" "$golden/800x600.vxr" \
    -H "X-Forwarded-For: 198.51.100.99"
submit "Honest" "$golden/800x600.vxr" -H "X-Forwarded-For: 198.51.101.1"
[ "$SUBMIT_STATUS" = 201 ] || fail "a submission from another network: $SUBMIT_STATUS $(cat "$SUBMIT_BODY")"

# Wrong orders change nothing and say why.
operator remove 999999 --reason "no such score"
[ "$OPERATOR_CODE" = 1 ] && grep -q "there is no score 999999" "$work/operator.err" ||
    fail "remove of a score that does not exist: exit code $OPERATOR_CODE: $(cat "$work/operator.err")"
for order in "remove 1" "remove 1 --reason" "remove x --reason y" "remove 1 --reason y --ban-prefix-hours 0" \
    "remove 1 --reason y --colour red" "removed extra" "backup"; do
    operator $order
    [ "$OPERATOR_CODE" = 2 ] || fail "\"$order\": exit code $OPERATOR_CODE, expected 2: $(cat "$work/operator.err")"
    grep -q "see --help" "$work/operator.err" || fail "\"$order\" does not say why: $(cat "$work/operator.err")"
done
code=0
"$SCORES_SERVER" removed --db "$work/absent.sqlite" 2>"$work/operator.err" || code=$?
[ "$code" = 1 ] && grep -q "there is no database at" "$work/operator.err" || fail "removed on no database: exit code $code"
[ -e "$work/absent.sqlite" ] && fail "an operator's command made a database"
"$SCORES_SERVER" --help | grep -q "vexmoor-scores remove ID --reason TEXT" || fail "--help does not list the operator's commands"
operator removed
[ "$(($(wc -l <"$work/operator.out") - 1))" = 3 ] || fail "removed after the wrong orders: $(cat "$work/operator.out")"

# The bans outlast a restart.
stop_scores
start_scores --rate 1000 --trusted-proxy 127.0.0.1
expect_refusal 403 "an operator removed this game" "Pilot" "$golden/640x480.vxr" -H "X-Forwarded-For: 203.0.113.6"
expect_refusal 403 "refused submissions from your network" "Other" "$golden/800x600-cheat.vxr" \
    -H "X-Forwarded-For: 198.51.100.1"
stop_scores
pass
