# test_package.sh -- the Debian package unpacked into a temporary root (dpkg-deb -x, nothing installed
# into the system): its launcher in /usr/games starts the packaged game, which goes through the dialogs
# to the title and out again, keeps its high-score file in the per-user folder and its choices in the
# per-user configuration folder. The package is the one the build made beside the game binary.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

build=$(dirname "$GAME")
deb=$(ls "$build"/vexmoor_*_"$(dpkg --print-architecture)".deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package in $build (cmake --build build --target package)"
root="$E2E_WORK/root"
dpkg-deb -x "$deb" "$root" || fail "could not unpack $deb"
for file in usr/games/vexmoor usr/lib/games/vexmoor/bin/vexmoor usr/lib/games/vexmoor/bin/demo.dat \
            usr/lib/games/vexmoor/bin/patches.dat usr/lib/games/vexmoor/docs/src/thanks._tx; do
    [ -f "$root/$file" ] || fail "$file is not in the package (or does not resolve)"
done

export XDG_DATA_HOME="$E2E_WORK/xdg"
GAME="$root/usr/games/vexmoor"
start_game -jumpstart
accept_presets
press_until_exit 0 Escape
[ -f "$XDG_DATA_HOME/vexmoor/hiscore.dat" ] || fail "no hiscore.dat in the per-user folder"
[ -e "$E2E_WORK/hiscore.dat" ] && fail "the launcher left hiscore.dat in the starting folder"
[ -s "$XDG_CONFIG_HOME/vexmoor/vexmoor.cfg" ] || fail "the choices were not remembered"
grep -q "Error loading" "$E2E_WORK/game.out" "$XMESSAGE_LOG" && fail "the packaged game did not find its data"
pass
