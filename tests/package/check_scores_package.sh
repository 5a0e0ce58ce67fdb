#!/usr/bin/env bash
# check_scores_package.sh DEB -- the score server's Debian package passes lintian (every tag but its
# overrides); it carries the program (built with the hardening flags), its systemd unit running it as its
# own user, its settings in /etc/default as a conffile, the man page and the copyright file (the MIT
# licence, and the logo's typeface with its licence); its postinst makes that user; it depends on the game
# it runs and on the libraries it links, and on no X server. The unit's sandbox is checked by
# check_service_sandbox.sh.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/package_check.sh" check_scores_package "${1:-}"

for file in usr/bin/vexmoor-scores usr/lib/systemd/system/vexmoor-scores.service etc/default/vexmoor-scores \
            usr/share/man/man1/vexmoor-scores.1.gz \
            usr/share/doc/vexmoor-scores/copyright usr/share/doc/vexmoor-scores/changelog.gz; do
    [ -f "$root/$file" ] || fail "$file missing"
done
"$root/usr/bin/vexmoor-scores" --help | grep -q -- "--db" || fail "the packaged program does not run"
unit="$root/usr/lib/systemd/system/vexmoor-scores.service"
grep -q '^User=vexmoor-scores$' "$unit" || fail "the service does not run as its own user"
grep -q '^ExecStart=/usr/bin/vexmoor-scores --db ${VEXMOOR_SCORES_DB} --port ${VEXMOOR_SCORES_PORT} $VEXMOOR_SCORES_OPTIONS$' "$unit" ||
    fail "the service's command"
grep -q '^Environment=VEXMOOR_SCORES_DB=/var/lib/vexmoor-scores/scores.sqlite ' "$unit" || fail "the service's database"
grep -q '^EnvironmentFile=-/etc/default/vexmoor-scores$' "$unit" || fail "the service does not read /etc/default/vexmoor-scores"
grep -q '^After=.*postgresql.service' "$unit" || fail "the service does not start after PostgreSQL"
grep -q '^RestartSec=' "$unit" || fail "no pause before a restart"
grep -q '^UMask=0077$' "$unit" || fail "the service's files are not its user's alone"
# The settings: a conffile, every variable the unit reads explained, and a PostgreSQL password kept off the
# command line (a connection service and a password file).
grep -qx '/etc/default/vexmoor-scores' "$control/conffiles" || fail "/etc/default/vexmoor-scores is not a conffile"
defaults="$root/etc/default/vexmoor-scores"
for variable in VEXMOOR_SCORES_DB VEXMOOR_SCORES_PORT VEXMOOR_SCORES_OPTIONS PGSERVICEFILE PGPASSFILE; do
    grep -q "^#$variable=" "$defaults" || fail "/etc/default/vexmoor-scores does not explain $variable"
done
grep -v '^#' "$defaults" | grep -q . && fail "/etc/default/vexmoor-scores changes a default"
grep -q 'password' "$unit" && fail "the unit holds a password"
check_hardened "$root/usr/bin/vexmoor-scores"
copyright="$root/usr/share/doc/vexmoor-scores/copyright"
grep -q '^License: Expat$' "$copyright" || fail "the copyright file does not give the MIT licence (Expat)"
grep -q '^Files: usr/bin/vexmoor-scores$' "$copyright" || fail "the copyright file does not name the logo's typeface"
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
