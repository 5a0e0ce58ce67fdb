# test_reliability_killed_save.sh -- the game killed with SIGKILL at a random moment just after a name is
# entered over an existing table (before, during or after its save) leaves "hiscore.dat" either exactly
# as it was or with the new row in its place among the old rows; the next start reads it, shows the best
# row on the title, and leaves every row's recording as its replays/best-<rank>.vxr. KILL_RUNS (default 2)
# games are played, each killed once.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# The old table: rows "K10" down to "K1" with scores 10 to 1, each with a recording; a game left alone
# scores more than 10.
(cd "$E2E_WORK" && kill_driver seed) || fail "could not seed hiscore.dat"
cp "$E2E_WORK/hiscore.dat" "$E2E_WORK/old.dat"
cp -r "$E2E_WORK/replays" "$E2E_WORK/old-replays"
old_rows=$(hiscore_dump "$E2E_WORK/old.dat" | awk '$1 == "row" && $2 < 9')

kept=0 replaced=0
for run in $(seq 1 "${KILL_RUNS:-2}"); do
    cp "$E2E_WORK/old.dat" "$E2E_WORK/hiscore.dat"
    rm -rf "$E2E_WORK/replays" && cp -r "$E2E_WORK/old-replays" "$E2E_WORK/replays"
    start_game -jumpstart
    accept_presets
    enter_name Kai
    sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.2f", r / 32767 * 0.6 }')"
    kill_game

    dump=$(hiscore_dump "$E2E_WORK/hiscore.dat") || fail "run $run: hiscore.dat damaged: $dump"
    echo "$dump" | grep -qx "bytes $HISCORE_BYTES" || fail "run $run: hiscore.dat does not unpack to $HISCORE_BYTES bytes: $dump"
    if cmp -s "$E2E_WORK/hiscore.dat" "$E2E_WORK/old.dat"; then
        kept=$((kept + 1))
    else
        saved_row Kai >/dev/null || fail "run $run: hiscore.dat changed but holds no row Kai: $dump"
        # Kai took its place by score; the other rows are the old rows 0 to 8 in their order.
        [ "$(echo "$dump" | awk '$1 == "row" && $4 != "Kai" { $2 = n++; print }')" = "$old_rows" ] ||
            fail "run $run: the old rows did not stay intact around Kai: $dump"
        replaced=$((replaced + 1))
    fi
    read -r expect_score expect_name < <(echo "$dump" | awk '$1 == "row" && $2 == 0 { print $3, $4 }')
    next_start_shows "$expect_name" "$expect_score"
    recordings_follow_table
done
echo "killed saves: $kept left the old file, $replaced the new row; $(temp_files "$E2E_WORK") temporary files left"
pass
