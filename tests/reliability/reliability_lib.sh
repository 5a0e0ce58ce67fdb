# reliability_lib.sh -- what the kill, soak and sanitizer runs share: the build folders and the kill driver
# built in them; small mounted folders for a full disk and a read-only working directory come from the
# end-to-end harness's disk.sh. Source it; it sets VEXMOOR_ROOT.

set -uo pipefail
VEXMOOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

say() { echo "[$(basename "$0" .sh)] $*"; }
die() { echo "FAIL [$(basename "$0" .sh)]: $*" >&2; exit 1; }
fail() { die "$@"; }   # what disk.sh calls; the end-to-end harness, when sourced after this, has its own
source "$VEXMOOR_ROOT/tests/e2e/lib/disk.sh"

# build_target BUILD_DIR TARGET [CMAKE_ARGS...]: configures BUILD_DIR when needed (a new folder, or one
# configured without the tests, whose targets the reliability runs use) and builds TARGET.
build_target() {
    local dir=$1 target=$2
    shift 2
    if [ ! -f "$dir/CMakeCache.txt" ] || grep -q '^VEXMOOR_TESTS:BOOL=OFF' "$dir/CMakeCache.txt"; then
        cmake -S "$VEXMOOR_ROOT" -B "$dir" "$@" >"$dir.configure.log" 2>&1 || die "configuring $dir failed: $(tail -n 20 "$dir.configure.log")"
    fi
    cmake --build "$dir" -j2 --target "$target" >"$dir.build.log" 2>&1 || die "building $target in $dir failed: $(tail -n 30 "$dir.build.log")"
}

# build_kill_driver BUILD_DIR: the high-score driver (a target of the tests), built against BUILD_DIR's game
# library; prints its path.
build_kill_driver() {
    build_target "$1" kill_driver -DVEXMOOR_TESTS=ON -DVEXMOOR_BENCH=OFF
    echo "$1/tests/kill_driver"
}
