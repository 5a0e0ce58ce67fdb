#!/usr/bin/env bash
# test_setup.sh SETUP -- the package lists and install_packages of tools/setup.sh (which play.sh, serve.sh
# and test.sh use): the game's list holds none of the server's libraries, the build list both; without root
# and without sudo a missing package gives the apt-get line to run as root and a failure, never "sudo:
# command not found"; nothing missing gives nothing to do.
set -uo pipefail
setup=${1:?usage: test_setup.sh tools/setup.sh}
status=0
fail() { echo "FAIL [test_setup]: $*" >&2; status=1; }

# The lists.
lists=$(bash -c 'source "$1"; echo "${GAME_PACKAGES[*]}"; echo "${SERVER_PACKAGES[*]}"; echo "${BUILD_PACKAGES[*]}"' _ "$setup")
game=$(sed -n 1p <<<"$lists")
server=$(sed -n 2p <<<"$lists")
build=$(sed -n 3p <<<"$lists")
[ -n "$game" ] && [ -n "$server" ] || fail "a list is empty: $lists"
for package in $server; do
    [[ " $game " == *" $package "* ]] && fail "the game's list holds the server's $package"
done
[ "$build" = "$game $server" ] || fail "the build list is not the game's and the server's: $build"
[[ " $game " == *" liballegro4-dev "* ]] || fail "the game's list lacks the game library"

# A user without root and without sudo: a PATH with the few programs install_packages needs, and no sudo.
work=$(mktemp -d "${TMPDIR:-/tmp}/test_setup.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for program in dpkg-query grep id dirname; do ln -s "$(command -v "$program")" "$work/bin/$program"; done
as_user=()
if [ "$(id -u)" = 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chmod 755 "$work"
fi
# try_install PACKAGE...: install_packages as that user, its output and exit code.
try_install() {
    "${as_user[@]}" env -i PATH="$work/bin" "$BASH" -c 'source "$1"; shift; install_packages "$@"; echo "exit $?"' _ \
        "$setup" "$@" 2>&1
}
out=$(try_install bash vexmoor-no-such-package)
[[ "$out" == *"apt-get install vexmoor-no-such-package"* ]] || fail "no apt-get line for the missing package: $out"
[[ "$out" == *"as root"* ]] || fail "it does not say to run the line as root: $out"
[[ "$out" == *"apt-get install bash"* ]] && fail "the line names a package that is installed: $out"
[[ "$out" == *"sudo"* ]] && fail "it speaks of sudo: $out"
[[ "$out" == *"exit 1" ]] || fail "a missing package without root or sudo does not fail: $out"
out=$(try_install bash)
[ "$out" = "exit 0" ] || fail "nothing missing, yet: $out"

[ $status = 0 ] && echo "PASS [test_setup]"
exit $status
