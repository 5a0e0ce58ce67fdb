# reliability_lib.sh -- what the kill, soak and sanitizer runs share: the build folders, building the
# high-score driver against the game's library, small mounted folders for a full disk and a read-only
# working directory. Source it; it sets VEXMOOR_ROOT.

set -uo pipefail
VEXMOOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

say() { echo "[$(basename "$0" .sh)] $*"; }
die() { echo "FAIL [$(basename "$0" .sh)]: $*" >&2; exit 1; }

# build_target BUILD_DIR TARGET [CMAKE_ARGS...]: configures BUILD_DIR when needed and builds TARGET.
build_target() {
    local dir=$1 target=$2
    shift 2
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$VEXMOOR_ROOT" -B "$dir" "$@" >"$dir.configure.log" 2>&1 || die "configuring $dir failed: $(tail -n 20 "$dir.configure.log")"
    fi
    cmake --build "$dir" -j2 --target "$target" >"$dir.build.log" 2>&1 || die "building $target in $dir failed: $(tail -n 30 "$dir.build.log")"
}

# build_kill_driver BUILD_DIR OUTPUT: the high-score driver linked against BUILD_DIR's game library,
# which is brought up to date first.
build_kill_driver() {
    build_target "$1" vexmoor_core -DVEXMOOR_TESTS=OFF -DVEXMOOR_BENCH=OFF
    link_kill_driver "$@"
}
# link_kill_driver BUILD_DIR OUTPUT: the same against the library as it is (for tests run by the build).
link_kill_driver() {
    local dir=$1 out=$2
    [ -f "$dir/libvexmoor_core.a" ] || die "no game library in $dir"
    # shellcheck disable=SC2046
    g++ -std=c++20 -O1 -Wall -Wextra -I"$VEXMOOR_ROOT" -o "$out" "$VEXMOOR_ROOT/tests/reliability/kill_driver.cpp" \
        "$dir/libvexmoor_core.a" $(pkg-config --cflags --libs allegro) -lm >"$out.log" 2>&1 ||
        die "the kill driver did not build: $(cat "$out.log")"
}

# mount_small FOLDER KILOBYTES: a fresh tmpfs of that size at FOLDER (needs root).
mount_small() {
    mkdir -p "$1"
    mount -t tmpfs -o "size=${2}k,mode=0755" tmpfs "$1" || die "could not mount a tmpfs at $1 (needs root)"
}
unmount_small() { mountpoint -q "$1" && umount "$1"; }

# fill_disk FOLDER: writes a filler file until the file system is full.
fill_disk() {
    dd if=/dev/zero of="$1/filler" bs=1k count=100000000 >/dev/null 2>&1
    [ "$(df --output=avail -k "$1" | tail -n 1 | tr -d ' ')" = 0 ] || die "$1 is not full"
}

# temp_files FOLDER: how many temporary save files ("hiscore.dat.<pid>.new") lie in FOLDER.
temp_files() { find "$1" -maxdepth 1 -name 'hiscore.dat.*.new' | wc -l; }
