#!/usr/bin/env bash
# check_package.sh DEB -- the Debian package passes lintian (every tag but its overrides), and its AppStream
# metadata and desktop entry pass their validators; the layout follows the games policy and every link
# in it resolves inside the package.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/package_check.sh" check_package "${1:-}"

appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
desktop-file-validate "$root/usr/share/applications/vexmoor.desktop" || fail "desktop-file-validate"

for file in usr/games/vexmoor usr/lib/games/vexmoor/bin/vexmoor usr/lib/games/vexmoor/bin/demo.dat \
            usr/lib/games/vexmoor/bin/patches.dat usr/lib/games/vexmoor/docs/src/thanks._tx \
            usr/share/games/vexmoor/program/main.cpp usr/share/games/vexmoor/demo.dat \
            usr/share/man/man6/vexmoor.6.gz usr/share/doc/vexmoor/copyright usr/share/doc/vexmoor/changelog.gz \
            usr/share/icons/hicolor/48x48/apps/vexmoor.png; do
    [ -f "$root/$file" ] || fail "$file missing (or a link that does not resolve)"
done
[ -x "$root/usr/games/vexmoor" ] || fail "the launcher is not executable"
[ -L "$root/usr/lib/games/vexmoor/bin/demo.dat" ] || fail "demo.dat is not a link to the shared data"
[ -L "$root/usr/lib/games/vexmoor/docs" ] || fail "the contributors file's folder is not a link to the shared data"
# The credits show's sources are architecture-independent data: in /usr/share, none left in /usr/lib.
stray=$(find "$root/usr/lib" -name '*.cpp' -o -name '*.h' | head -n 3)
[ -z "$stray" ] || fail "sources of the credits show in /usr/lib: $stray"
# Architecture-dependent files (the executable) never in /usr/share.
while IFS= read -r -d '' file; do
    [ "$(od -An -c -N4 "$file" | tr -d " ")" = "177ELF" ] && fail "an executable under /usr/share: $file"
done < <(find "$root/usr/share" -type f -print0)
# The packaged game answers --help and --version without a display, and is built with the hardening flags.
game="$root/usr/lib/games/vexmoor/bin/vexmoor"
help=$(env -u DISPLAY "$game" --help) || fail "vexmoor --help without a display: exit code $?"
[[ "$help" == *"-replay FILE"* ]] || fail "vexmoor --help does not list the switches: $help"
version=$(env -u DISPLAY "$game" --version) || fail "vexmoor --version without a display: exit code $?"
[[ "$version" == "Vexmoor II $(dpkg-deb -f "$deb" Version)"* ]] || fail "vexmoor --version: $version"
check_hardened "$game"
# The licence: the copyright file gives the MIT licence and names the data file's typefaces and the
# instrument set's SoundFont with their licences; AppStream says MIT, its own metadata CC0-1.0.
copyright="$root/usr/share/doc/vexmoor/copyright"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$copyright" ||
    fail "the copyright file is not in the machine-readable format"
grep -q '^License: Expat$' "$copyright" || fail "the copyright file does not give the MIT licence (Expat)"
for file in demo.dat patches.dat; do
    grep -A3 "^Files: usr/share/games/vexmoor/$file\$" "$copyright" | grep -q '^License: .*[^t]$' ||
        fail "the copyright file does not give $file its own licence"
done
grep -A3 '^Files: usr/share/games/vexmoor/patches.dat$' "$copyright" | grep -q '^License: GPL-2$' ||
    fail "the instrument set's licence (GPL-2) is not named"
metainfo="$root/usr/share/metainfo/org.example.vexmoor.metainfo.xml"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "AppStream's project_license is not MIT"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" || fail "AppStream's metadata_license is not CC0-1.0"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
dpkg-deb -f "$deb" Depends | grep -q 'liballegro4.4' || fail "no dependency on the game library"
dpkg-deb -f "$deb" Depends | grep -q 'libpng16-16' || fail "no dependency on libpng, which writes the screenshots"
for library in libavcodec libavformat libavutil libswscale; do
    dpkg-deb -f "$deb" Depends | grep -q "$library[0-9]" || fail "no dependency on FFmpeg's $library, which writes the videos"
done
finish_check
