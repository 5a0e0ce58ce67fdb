#!/usr/bin/env bash
# check_scores_package.sh DEB -- the score server's Debian package passes lintian (no error, no warning);
# it carries the program, its systemd unit running it as its own user, the man page and the copyright
# file; its postinst makes that user; it depends on the game it runs and on the libraries it links.
set -uo pipefail
deb=${1:?usage: check_scores_package.sh DEB}
work=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-scores-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL [check_scores_package]: $*" >&2; failed=1; }

[ -f "$deb" ] || { fail "no package at $deb"; exit 1; }
lintian --fail-on error,warning --allow-root "$deb" || fail "lintian"

root="$work/root"
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x"; exit 1; }
dpkg-deb -e "$deb" "$work/control" || { fail "dpkg-deb -e"; exit 1; }
for file in usr/bin/vexmoor-scores usr/lib/systemd/system/vexmoor-scores.service usr/share/man/man1/vexmoor-scores.1.gz \
            usr/share/doc/vexmoor-scores/copyright usr/share/doc/vexmoor-scores/changelog.gz; do
    [ -f "$root/$file" ] || fail "$file missing"
done
"$root/usr/bin/vexmoor-scores" --help | grep -q -- "--db" || fail "the packaged program does not run"
unit="$root/usr/lib/systemd/system/vexmoor-scores.service"
grep -q '^User=vexmoor-scores$' "$unit" || fail "the service does not run as its own user"
grep -q '^ExecStart=.*/usr/bin/vexmoor-scores --db /var/lib/vexmoor-scores/' "$unit" || fail "the service's command"
grep -q 'adduser --system .*vexmoor-scores' "$work/control/postinst" || fail "the postinst does not make the user"
depends=$(dpkg-deb -f "$deb" Depends)
for package in "vexmoor (= " adduser xvfb libpqxx libsqlite3 libcpp-httplib; do
    [[ "$depends" == *"$package"* ]] || fail "no dependency on $package: $depends"
done
[ $failed = 0 ] && echo "PASS [check_scores_package]"
exit $failed
