# disk.sh -- a working folder on a full disk or a read-only one (small tmpfs mounts; needs root), the
# temporary files a killed save leaves, and the kill driver, which drives the game's own high-score save
# (tests/reliability/kill_driver.cpp). Sourced by harness.sh and by the reliability runs.

# mount_small FOLDER KILOBYTES: a fresh tmpfs of that size at FOLDER.
mount_small() {
    mkdir -p "$1"
    mount -t tmpfs -o "size=${2}k,mode=0755" tmpfs "$1" || fail "could not mount a tmpfs at $1 (needs root)"
}
unmount_small() { mountpoint -q "$1" && umount "$1"; }

# fill_disk FOLDER: writes a filler file until the file system is full.
fill_disk() {
    dd if=/dev/zero of="$1/filler" bs=1k count=100000000 >/dev/null 2>&1
    [ "$(df --output=avail -k "$1" | tail -n 1 | tr -d ' ')" = 0 ] || fail "$1 is not full"
}

# make_read_only FOLDER: remounts the tmpfs at FOLDER read-only.
make_read_only() { mount -o remount,ro "$1" || fail "could not make $1 read-only"; }

# temp_files FOLDER: how many temporary save files ("hiscore.dat.<pid>.new") lie in FOLDER.
temp_files() { find "$1" -maxdepth 1 -name 'hiscore.dat.*.new' | wc -l; }

# kill_driver ARGS...: the kill driver built beside the game (seed, insert [N], check, recordings, missing),
# run in the current folder.
kill_driver() {
    local driver
    driver=$(tool kill_driver) || exit 1
    "$driver" "$@"
}
