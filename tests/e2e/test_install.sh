# test_install.sh -- `cmake --install` into a temporary DESTDIR gives a working copy: the launcher on the
# PATH starts the game, which keeps its high-score file in the per-user folder; the desktop entry, the man
# page, the icons, the README and the licence are in their usual places.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

build=$(dirname "$GAME")
root="$E2E_WORK/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$E2E_WORK/install.log" 2>&1 || fail "install failed: $(tail "$E2E_WORK/install.log")"

expect_files "$root" usr/bin/vexmoor usr/libexec/vexmoor/bin/vexmoor usr/libexec/vexmoor/bin/demo.dat \
    usr/libexec/vexmoor/docs/src/thanks._tx usr/libexec/vexmoor/program/main.cpp \
    usr/share/applications/vexmoor.desktop usr/share/man/man6/vexmoor.6 usr/share/icons/hicolor/48x48/apps/vexmoor.png \
    usr/share/doc/vexmoor/LICENSE usr/share/doc/vexmoor/README.md
grep -q '^Categories=Game;ArcadeGame;$' "$root/usr/share/applications/vexmoor.desktop" || fail "desktop categories"

run_launcher "$root/usr/bin/vexmoor"
pass
