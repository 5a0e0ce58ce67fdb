#!/bin/bash
# test_forgeries.sh -- every recording the forging tool makes is checked by the game's own reader and quick
# check (-verify, no display): the forgeries the game can refuse are refused before anything plays, with
# their reason; the others play back as "matches the recording", and those that re-encode one game reach the
# same world (ticks, score, end hash) as it. Those are for the score server to refuse: it ranks format 3
# only and one world once (its own tests). The tool must list exactly the kinds of this table.
# Usage: test_forgeries.sh <forge_recording> <vexmoor>
set -u
forge=$(realpath "$1")
game=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# KIND | what the game's -verify says ("matches", or the start of its refusal after "it ")
table=(
    "honest|matches"
    "point-every-tick|matches"
    "million-points|matches"
    "no-effects-steps|matches"
    "four-times-steps|matches"
    "end-points-65535|matches"
    "free-opening-state|matches"
    "opening-beyond-bound|is damaged (an opening of "
    "interval-64|is damaged (checkpoint interval 64; the game writes 32)"
    "interval-65535|is damaged (checkpoint interval 65535; the game writes 32)"
    "format2-interval-64|matches"
    "format2-interval-65535|matches"
    "format1-reserved-set|is damaged (its reserved bytes are not zero)"
    "format3-date-set|does not start as the daily game of 2033-04-30 does"
    "turbo|matches"
    "turbo-bit-cleared|matches"
    "format1-of-game|matches"
    "format2-of-game|matches"
    "wreck-countdown-all-bits|matches"
    "split-run|is damaged (two runs of the same controls in a row)"
)

listed=$("$forge" --list | awk '{print $1}' | sort)
tabled=$(for row in "${table[@]}"; do echo "${row%%|*}"; done | sort)
[ "$listed" = "$tabled" ] || fail "the tool's kinds and this table differ: $(diff <(echo "$listed") <(echo "$tabled") | tr '\n' ' ')"

# verify FILE: the game's end line, or its refusal, with exit code.
verify() {
    (cd "$work" && env -u DISPLAY timeout 120 "$game" -replay "$1" -verify 2>&1)
}

for row in "${table[@]}"; do
    kind=${row%%|*}
    expected=${row#*|}
    file="$work/$kind.vxr"
    if ! "$forge" "$kind" "$file"; then
        fail "$kind: the tool wrote nothing"
        continue
    fi
    out=$(verify "$file")
    code=$?
    if [ "$expected" = matches ]; then
        [[ $code -eq 0 && "$out" == *", matches the recording" ]] || fail "$kind: expected a match, got ($code) $out"
    else
        [[ $code -ne 0 && "$out" == "replay $file: it $expected"* ]] || fail "$kind: expected \"it $expected\", got ($code) $out"
    fi
    echo "$kind: $out"
done

# The world a file reaches, from the reader: ticks, score and end hash.
world() { "$forge" --facts "$1" | sed -n 's/.* ticks \([0-9]*\) score \(-*[0-9]*\) hash \([0-9a-f]*\)$/\1 \2 \3/p'; }
honest=$(world "$work/honest.vxr")
[ -n "$honest" ] || fail "the honest game's facts do not read"
for kind in format1-of-game format2-of-game format2-interval-64 format2-interval-65535 wreck-countdown-all-bits; do
    [ "$(world "$work/$kind.vxr")" = "$honest" ] || fail "$kind: not the honest game's world ($(world "$work/$kind.vxr") against $honest)"
done
[ "$(world "$work/turbo-bit-cleared.vxr")" = "$(world "$work/turbo.vxr")" ] || fail "turbo-bit-cleared: not the turbo game's world"
cmp -s "$work/honest.vxr" "$work/format2-of-game.vxr" && fail "format2-of-game: the same bytes as the honest game"

# Sizes the game plays at but the server need not rank: the game plays them back.
for size in 320x200 6400x200 320x8192 6400x8192; do
    "$forge" honest "$work/size.vxr" --size "$size" --ticks 3000 || fail "$size: the tool wrote nothing"
    out=$(verify "$work/size.vxr")
    [[ $? -eq 0 && "$out" == *", matches the recording" ]] || fail "$size: expected a match, got $out"
done

[ $failures -eq 0 ] && echo "every forgery got the game's expected verdict"
exit $((failures > 0))
