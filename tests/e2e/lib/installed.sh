# installed.sh -- an installed or unpacked copy of the game: its files in place, and its launcher starting
# the game, which keeps its high-score file in the per-user folder. Sourced by harness.sh.

# expect_files ROOT FILE...: every FILE (a path under ROOT) is a regular file, or a link that resolves to
# one.
expect_files() {
    local root=$1 file
    shift
    for file in "$@"; do
        [ -f "$root/$file" ] || fail "$file is missing from $root (or is a link that does not resolve)"
    done
}

# run_launcher LAUNCHER: starts the game through LAUNCHER from the work folder, goes through the dialogs to
# the title and out again with Escape (exit code 0); the game must have written "hiscore.dat" into the
# per-user data folder ($XDG_DATA_HOME, set here to a folder in the work folder) and not into the folder it
# was started from. GAME is the launcher from then on.
run_launcher() {
    export XDG_DATA_HOME="$E2E_WORK/xdg"
    GAME=$1
    start_game -jumpstart
    accept_presets
    press_until_exit 0 Escape
    [ -f "$XDG_DATA_HOME/vexmoor/hiscore.dat" ] || fail "no hiscore.dat in the per-user folder"
    [ -e "$E2E_WORK/hiscore.dat" ] && fail "the launcher left hiscore.dat in the starting folder"
    return 0
}
