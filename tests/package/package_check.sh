# package_check.sh -- what every check of a built Debian package starts with; source it with the check's
# name and the package: fail and pass, a work folder removed at exit, lintian (every tag fails, the
# pedantic, informational and experimental ones too, but for the package's own overrides, each given with
# its reason) and the package unpacked into $root (its control files into $control).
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
# lintian refuses to run as root unless told it may; the test command often runs as root. A check that
# sets check_lintian=no leaves it to the package's own check.
[ "${check_lintian:-yes}" = no ] || lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic,experimental \
    --allow-root "$deb" || fail "lintian"
root="$work/root"
control="$work/control"
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x"; exit 1; }
dpkg-deb -e "$deb" "$control" || { fail "dpkg-deb -e"; exit 1; }

# check_hardened ELF...: each program is built with Debian's hardening flags, as its ELF headers show:
# position-independent (PIE), full RELRO (a GNU_RELRO segment and BIND_NOW), the stack protector
# (__stack_chk_fail) and fortified functions (__*_chk).
check_hardened() {
    local program headers symbols
    for program in "$@"; do
        headers=$(readelf -hldW "$program") || { fail "readelf cannot read $program"; continue; }
        symbols=$(readelf -W --dyn-syms "$program")
        grep -q 'Type: *DYN' <<<"$headers" || fail "$program is not position-independent (PIE)"
        grep -q 'GNU_RELRO' <<<"$headers" || fail "$program has no RELRO segment"
        grep -q -E 'BIND_NOW|FLAGS_1.* NOW' <<<"$headers" || fail "$program is not linked with BIND_NOW"
        grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
        grep -q -E ' __[a-z_0-9]+_chk(@|$)' <<<"$symbols" || fail "$program calls no fortified function"
    done
}
