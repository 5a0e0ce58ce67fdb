#!/usr/bin/env bash
# check_package.sh DEB -- the Debian package passes lintian (no error, no warning), and its AppStream
# metadata and desktop entry pass their validators; the layout follows the games policy and every link
# in it resolves inside the package.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/package_check.sh" check_package "${1:-}"

appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
desktop-file-validate "$root/usr/share/applications/vexmoor.desktop" || fail "desktop-file-validate"

for file in usr/games/vexmoor usr/lib/games/vexmoor/bin/vexmoor usr/lib/games/vexmoor/bin/demo.dat \
            usr/lib/games/vexmoor/bin/patches.dat usr/lib/games/vexmoor/docs/src/thanks._tx \
            usr/lib/games/vexmoor/program/main.cpp usr/share/games/vexmoor/demo.dat \
            usr/share/man/man6/vexmoor.6.gz usr/share/doc/vexmoor/copyright usr/share/doc/vexmoor/changelog.gz \
            usr/share/icons/hicolor/48x48/apps/vexmoor.png; do
    [ -f "$root/$file" ] || fail "$file missing (or a link that does not resolve)"
done
[ -x "$root/usr/games/vexmoor" ] || fail "the launcher is not executable"
[ -L "$root/usr/lib/games/vexmoor/bin/demo.dat" ] || fail "demo.dat is not a link to the shared data"
# Architecture-dependent files (the executable) never in /usr/share.
while IFS= read -r -d '' file; do
    [ "$(od -An -c -N4 "$file" | tr -d " ")" = "177ELF" ] && fail "an executable under /usr/share: $file"
done < <(find "$root/usr/share" -type f -print0)
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
dpkg-deb -f "$deb" Depends | grep -q 'liballegro4.4' || fail "no dependency on the game library"
dpkg-deb -f "$deb" Depends | grep -q 'libpng16-16' || fail "no dependency on libpng, which writes the screenshots"
for library in libavcodec libavformat libavutil libswscale; do
    dpkg-deb -f "$deb" Depends | grep -q "$library[0-9]" || fail "no dependency on FFmpeg's $library, which writes the videos"
done
finish_check
