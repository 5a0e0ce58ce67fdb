# test_scores_forgeries.sh -- every recording the forging tool makes (tests/forge/forge_recording: forged
# clocks, forged openings, forged header fields, re-encodings of one game), submitted to the real server on
# the database SCORES_BACKEND names: the honest game and the honest -turbo game are stored; each forgery is
# refused with its reason (formats 1 and 2: recorded by an older version; fields the game never writes:
# damaged; the same world in other bytes: already stored, 409); sizes the server does not rank are refused
# before they are played. The tool must list exactly the kinds of this table.
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_setup "$@"
scores_database
forge=$(tool forge_recording)
work="$E2E_WORK"
start_scores --rate 1000 --rate-all 100000

# KIND|STATUS|a part of the reason (empty for 201), in the order they are sent: the honest games first.
older="the file was recorded by an older version of the game (replay format"
again="this game was submitted before: the same game is ranked once, whatever file carries it"
table=(
    "honest|201|"
    "turbo|201|"
    "point-every-tick|422|$older 2)"
    "million-points|422|$older 2)"
    "no-effects-steps|422|$older 2)"
    "four-times-steps|422|$older 2)"
    "end-points-65535|422|$older 2)"
    "free-opening-state|422|$older 2)"
    "format2-interval-64|422|$older 2)"
    "format2-interval-65535|422|$older 2)"
    "format1-reserved-set|422|the file is damaged (its reserved bytes are not zero)"
    "format1-of-game|422|$older 1)"
    "format2-of-game|422|$older 2)"
    "opening-beyond-bound|422|the file is damaged (an opening of "
    "interval-64|422|the file is damaged (checkpoint interval 64; the game writes 32)"
    "interval-65535|422|the file is damaged (checkpoint interval 65535; the game writes 32)"
    "format3-date-set|422|the file does not start as the daily game of 2033-04-30 does"
    "split-run|422|the file is damaged (two runs of the same controls in a row)"
    "turbo-bit-cleared|409|$again"
    "wreck-countdown-all-bits|409|$again"
)
listed=$("$forge" --list | awk '{print $1}' | sort)
tabled=$(for row in "${table[@]}"; do echo "${row%%|*}"; done | sort)
[ "$listed" = "$tabled" ] || fail "the tool's kinds and this table differ: $(diff <(echo "$listed") <(echo "$tabled") | tr '\n' ' ')"

for row in "${table[@]}"; do
    IFS='|' read -r kind status reason <<<"$row"
    "$forge" "$kind" "$work/$kind.vxr" >/dev/null || fail "$kind: the tool wrote nothing"
    if [ "$status" = 201 ]; then
        submit "Forger" "$work/$kind.vxr"
        [ "$SUBMIT_STATUS" = 201 ] || fail "$kind: status $SUBMIT_STATUS, expected 201: $(cat "$SUBMIT_BODY")"
    else
        expect_refusal "$status" "$reason" "Forger" "$work/$kind.vxr"
    fi
    echo "$kind: $SUBMIT_STATUS $(json "$SUBMIT_BODY" '.error // "stored"')"
done

# Sizes: a stranger makes no table of their own; the smallest ranked size is a table like any other.
for size in 6400x8192 6400x200 320x8192; do
    "$forge" honest "$work/size-$size.vxr" --size "$size" >/dev/null || fail "$size: the tool wrote nothing"
    expect_refusal 422 "played at ${size/x/ x }, a size this hall of fame does not rank" Stretcher "$work/size-$size.vxr"
done
"$forge" honest "$work/size-320x200.vxr" --size 320x200 >/dev/null || fail "320x200: the tool wrote nothing"
submit Small "$work/size-320x200.vxr"
[ "$SUBMIT_STATUS" = 201 ] || fail "320 x 200: status $SUBMIT_STATUS: $(cat "$SUBMIT_BODY")"

# Stored: the honest game, the -turbo game and the small one; nothing else.
list 640 480
[ "$(json "$work/list.json" '[.scores[].name] | sort | join("|")')" = "Forger|Forger" ] ||
    fail "640 x 480 holds $(cat "$work/list.json")"
stop_scores
pass
