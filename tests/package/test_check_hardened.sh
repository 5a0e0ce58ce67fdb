#!/usr/bin/env bash
# test_check_hardened.sh -- the package checks' reading of the hardening (check_hardened in
# package_check.sh) tried on small programs of its own: built with every hardening flag it passes, and
# built without each one in turn it fails with that one's message.
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
work=$(mktemp -d "${TMPDIR:-/tmp}/check_hardened.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
cat >"$work/probe.c" <<'C'
#include <stdio.h>
#include <string.h>
int main(int argc, char **argv)
{
    char buffer[64];
    strcpy(buffer, argc > 1 ? argv[1] : "probe");  /* fortified with _FORTIFY_SOURCE */
    printf("%s\n", buffer);
    return 0;
}
C
hardened=(-O2 -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fPIE -pie -Wl,-z,relro -Wl,-z,now)
# NAME|FLAGS ADDED AFTER THE HARDENED ONES|THE MESSAGE EXPECTED ("" for none)
cases=(
    "every flag||"
    "no PIE|-no-pie -fno-PIE|is not position-independent"
    "no RELRO|-Wl,-z,norelro|has no RELRO segment"
    "lazy binding|-Wl,-z,lazy|is not linked with BIND_NOW"
    "no stack protector|-fno-stack-protector|has no stack protector"
    "no fortify|-U_FORTIFY_SOURCE|calls no fortified function"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name extra expected <<<"$entry"
    # shellcheck disable=SC2086
    gcc "${hardened[@]}" $extra "$work/probe.c" -o "$work/probe" || { echo "FAIL [$name]: could not build"; status=1; continue; }
    output=$(
        failed=0
        fail() { echo "$*"; failed=1; }
        source <(sed -n '/^check_hardened()/,/^}/p' "$here/package_check.sh")
        check_hardened "$work/probe"
    )
    if [ -z "$expected" ]; then
        [ -z "$output" ] || { echo "FAIL [$name]: $output"; status=1; }
    else
        [[ "$output" == *"$expected"* ]] || { echo "FAIL [$name]: expected \"$expected\", got \"$output\""; status=1; }
        # Only that one.
        [ "$(grep -c . <<<"$output")" = 1 ] || { echo "FAIL [$name]: more than its own message: $output"; status=1; }
    fi
done
[ $status = 0 ] && echo "PASS [test_check_hardened]"
exit $status
