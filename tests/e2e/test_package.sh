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
expect_files "$root" usr/games/vexmoor usr/lib/games/vexmoor/bin/vexmoor usr/lib/games/vexmoor/bin/demo.dat \
    usr/lib/games/vexmoor/bin/patches.dat usr/lib/games/vexmoor/docs/src/thanks._tx

run_launcher "$root/usr/games/vexmoor"
[ -s "$XDG_CONFIG_HOME/vexmoor/vexmoor.cfg" ] || fail "the choices were not remembered"
grep -q "Error loading" "$E2E_WORK/game.out" "$XMESSAGE_LOG" && fail "the packaged game did not find its data"
pass
