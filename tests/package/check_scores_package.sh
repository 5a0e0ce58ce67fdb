#!/usr/bin/env bash
# check_scores_package.sh DEB -- the score server's Debian package passes lintian (no error, no warning);
# it carries the program, its systemd unit running it as its own user, the man page and the copyright
# file; its postinst makes that user; it depends on the game it runs and on the libraries it links, and on
# no X server.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/package_check.sh" check_scores_package "${1:-}"

for file in usr/bin/vexmoor-scores usr/lib/systemd/system/vexmoor-scores.service usr/share/man/man1/vexmoor-scores.1.gz \
            usr/share/doc/vexmoor-scores/copyright usr/share/doc/vexmoor-scores/changelog.gz; do
    [ -f "$root/$file" ] || fail "$file missing"
done
"$root/usr/bin/vexmoor-scores" --help | grep -q -- "--db" || fail "the packaged program does not run"
unit="$root/usr/lib/systemd/system/vexmoor-scores.service"
grep -q '^User=vexmoor-scores$' "$unit" || fail "the service does not run as its own user"
grep -q '^ExecStart=.*/usr/bin/vexmoor-scores --db /var/lib/vexmoor-scores/' "$unit" || fail "the service's command"
grep -q 'adduser --system .*vexmoor-scores' "$control/postinst" || fail "the postinst does not make the user"
depends=$(dpkg-deb -f "$deb" Depends)
for package in "vexmoor (= " adduser libpqxx libsqlite3 libmicrohttpd libicu; do
    [[ "$depends" == *"$package"* ]] || fail "no dependency on $package: $depends"
done
# The HTTP front is libmicrohttpd's: cpp-httplib is only the load benchmark's client.
[[ "$depends" != *"libcpp-httplib"* ]] || fail "a dependency on cpp-httplib, which the server no longer uses: $depends"
# The game's quick check needs no X display, so neither does the server.
for package in xvfb xauth; do
    [[ "$depends" != *"$package"* ]] || fail "a dependency on $package, which the verifier does not need: $depends"
done
grep -q 'xvfb-run' "$unit" && fail "the service starts an X server the verifier does not need"
finish_check
