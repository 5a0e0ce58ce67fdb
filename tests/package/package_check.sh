# package_check.sh -- what every check of a built Debian package starts with; source it with the check's
# name and the package: fail and pass, a work folder removed at exit, lintian (no error, no warning) and the
# package unpacked into $root (its control files into $control).
# Usage: source package_check.sh NAME DEB
check_name=$1
deb=${2:?usage: $check_name DEB}
work=$(mktemp -d "${TMPDIR:-/tmp}/$check_name.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL [$check_name]: $*" >&2; failed=1; }
# Ends the check: PASS when nothing failed, and the exit code.
finish_check() {
    [ $failed = 0 ] && echo "PASS [$check_name]"
    exit $failed
}

[ -f "$deb" ] || { fail "no package at $deb"; exit 1; }
# lintian refuses to run as root unless told it may; the test command often runs as root.
lintian --fail-on error,warning --allow-root "$deb" || fail "lintian"
root="$work/root"
control="$work/control"
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x"; exit 1; }
dpkg-deb -e "$deb" "$control" || { fail "dpkg-deb -e"; exit 1; }
