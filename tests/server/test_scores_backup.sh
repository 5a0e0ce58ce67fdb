# test_scores_backup.sh -- a backup taken while the server stores, put back with the one documented step,
# on the database SCORES_BACKEND names: `vexmoor-scores backup` and `restore` for SQLite, pg_dump and
# pg_restore for PostgreSQL. Distinct real games (record_games) are sent by four clients at once; the
# backup is taken once some were acknowledged and while the rest go on. After the restore every score
# that got its 201 before the backup began is listed with its recording byte for byte, and nothing is
# listed that was never acknowledged. The copy of a SQLite file is readable by its owner only.
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_setup "$@"
scores_database
work="$E2E_WORK"
games=48
clients=4

mkdir -p "$work/games" "$work/record"
(cd "$work/record" && "$(tool record_games)" "$(dirname "$GAME")/demo.dat" "$games" "$work/games" >/dev/null) ||
    fail "record_games"

# sender N: every clients-th game from the N-th, one after another; "FILE STATUS ID" a line in results.N.
sender() {
    local n=$1 i status id
    for ((i = n; i < games; i += clients)); do
        local file
        file=$(printf 'game-%04d.vxr' "$i")
        status=$(curl -sS -o "$work/answer.$n" -w '%{http_code}' --max-time 180 --form-string "name=Load $i" \
            -F "replay=@$work/games/$file" "$SCORES_URL/api/v1/scores" 2>/dev/null)
        id=$(jq -r '.id // empty' "$work/answer.$n" 2>/dev/null)
        echo "$file ${status:-000} ${id:-0}" >>"$work/results.$n"
    done
}

# The ids of the 201s so far, in comm's order.
acknowledged() { cat "$work"/results.* 2>/dev/null | awk '$2 == 201 { print $3 }' | sort; }
some_acknowledged() { [ "$(acknowledged | wc -l)" -ge 8 ]; }

start_scores --rate 100000 --verifiers 2
senders=()
for ((n = 0; n < clients; n++)); do
    sender "$n" &
    senders+=($!)
done
at_exit 'kill ${senders[*]} 2>/dev/null'
wait_until 300 "the first acknowledged submissions" some_acknowledged
acknowledged >"$work/before"
case "${SCORES_BACKEND:-sqlite}" in
sqlite)
    "$SCORES_SERVER" backup "$work/backup.sqlite" --db "$SCORES_DB" 2>"$work/backup.err" ||
        fail "backup: $(cat "$work/backup.err")"
    grep -q "backed up [0-9]* scores" "$work/backup.err" || fail "backup says: $(cat "$work/backup.err")"
    [ "$(stat -c %a "$work/backup.sqlite")" = 600 ] || fail "the backup may be read by others"
    ;;
postgres)
    # The server's own command names the tool for PostgreSQL instead of copying.
    code=0
    "$SCORES_SERVER" backup "$work/backup.dump" --db "$SCORES_DB" 2>"$work/backup.err" || code=$?
    [ "$code" = 1 ] && grep -q "pg_dump --format=custom" "$work/backup.err" ||
        fail "backup on PostgreSQL: exit code $code: $(cat "$work/backup.err")"
    "$(postgres_bin)/pg_dump" --format=custom --file="$work/backup.dump" "$SCORES_DB" || fail "pg_dump"
    ;;
esac
during=$(cat "$work"/results.* | wc -l)
for pid in "${senders[@]}"; do wait "$pid"; done
[ "$during" -lt "$games" ] || fail "every submission was answered before the backup: it was not taken under load"
stop_scores
acknowledged >"$work/all"
[ "$(wc -l <"$work/all")" -ge "$(wc -l <"$work/before")" ] || fail "acknowledgements went missing"

# The one documented step, with the server stopped.
case "${SCORES_BACKEND:-sqlite}" in
sqlite)
    "$SCORES_SERVER" restore "$work/backup.sqlite" --db "$SCORES_DB" 2>"$work/restore.err" ||
        fail "restore: $(cat "$work/restore.err")"
    ;;
postgres)
    "$(postgres_bin)/pg_restore" --clean --if-exists --dbname="$SCORES_DB" "$work/backup.dump" 2>"$work/restore.err" ||
        fail "pg_restore: $(cat "$work/restore.err")"
    ;;
esac

start_scores
list 640 480 1000
jq -r '.scores[] | "\(.id) \(.name)"' "$work/list.json" | sort -n >"$work/listed"
cut -d' ' -f1 "$work/listed" | sort >"$work/listed.ids"
missing=$(comm -23 "$work/before" "$work/listed.ids")
[ -z "$missing" ] || fail "acknowledged before the backup but not restored: $missing"
strangers=$(comm -13 "$work/all" "$work/listed.ids")
[ -z "$strangers" ] || fail "restored but never acknowledged: $strangers"
while read -r id name; do
    file=$(printf 'game-%04d.vxr' "${name#Load }")
    curl -sS -f --max-time 60 "$SCORES_URL/api/v1/scores/$id/replay" | cmp -s - "$work/games/$file" ||
        fail "the restored recording of score $id ($name) differs from $file"
done <"$work/listed"
echo "acknowledged before the backup: $(wc -l <"$work/before"); in all: $(wc -l <"$work/all");" \
    "restored: $(wc -l <"$work/listed.ids")"
stop_scores
pass
