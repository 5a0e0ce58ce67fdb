# test_hostile_credits.sh -- a contributors file with over-long lines, binary junk or no "Thanks!", and a
# source tree with a directory symlink loop, paths longer than 256 characters, unreadable directories or
# ten thousand files: the scan ends, the title screen comes and Escape quits normally. Prints how long
# each case took from accepting the strategy to the end, next to an untouched tree, so that the scan's
# share can be read off.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

THANKS="$TREE/docs/src/thanks._tx"
long_name() { printf "%0${1}d" 0 | tr 0 "$2"; }

untouched() { :; }
thanks_long_lines() {
    {
        echo "$(long_name 5000 a) (<email>a@b)"
        long_name 100000 b
        echo
        cat "$REAL_THANKS"
    } >"$THANKS"
}
thanks_binary_junk() { { head -n 20 "$REAL_THANKS"; random_bytes 200000 21; } >"$THANKS"; }
thanks_no_end() { grep -v '^Thanks!' "$REAL_THANKS" >"$THANKS"; }
tree_symlink_loop() {
    mkdir -p "$TREE/src/a/b"
    ln -s ../.. "$TREE/src/a/b/up"
    ln -s "$TREE" "$TREE/src/a/root"
    ln -s "$TREE/src/a" "$TREE/src/a/b/self"
    echo "/* $(sed -n 1p "$THANKS") */" >"$TREE/src/a/b/found.c"
}
tree_long_paths() {
    local dir="$TREE/src"
    for _ in 1 2 3 4 5 6; do dir="$dir/$(long_name 60 d)"; done
    mkdir -p "$dir"
    echo "/* nobody */" >"$dir/$(long_name 200 f).c"
}
tree_unreadable_dirs() {
    mkdir -p "$TREE/src/closed/inner" "$TREE/src/shut"
    echo "/* nobody */" >"$TREE/src/closed/inner/x.c"
    chmod 000 "$TREE/src/closed" "$TREE/src/shut"
}
tree_ten_thousand_files() {
    local d
    for d in $(seq 0 99); do
        mkdir -p "$TREE/src/many/$d"
        (cd "$TREE/src/many/$d" && for f in $(seq 0 99); do echo "/* file $f */" >"f$f.c"; done)
    done
}

cases=(
    "untouched tree|untouched"
    "contributors: 5000- and 100000-byte lines|thanks_long_lines"
    "contributors: 200 kB of binary junk|thanks_binary_junk"
    "contributors: no \"Thanks!\" line|thanks_no_end"
    "tree: directory symlink loops|tree_symlink_loop"
    "tree: paths over 256 characters|tree_long_paths"
    "tree: unreadable directories|tree_unreadable_dirs"
    "tree: 10,000 source files|tree_ten_thousand_files"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name make <<<"$entry"
    begin_case "$name"
    $make
    start_game -jumpstart
    pass_mode_selector
    started=$(date +%s.%N)
    press Return
    press_until_exit 0 Escape 300
    ended=$(date +%s.%N)
    no_message "$name"
    chmod -R u+rwx "$TREE" 2>/dev/null
    case_outcome "exit 0, no message, $(printf '%.1f' "$(echo "$ended - $started" | bc)") s to the end"
done
pass
