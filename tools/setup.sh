# setup.sh -- shared by play.sh, serve.sh and test.sh: installs the Debian packages the game needs and builds it.
# Source it; it defines the package lists and the functions below.

VEXMOOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running the game needs (libpng-dev: the desktop icons and the game's screenshots;
# dpkg-dev: the hardening flags of dpkg-buildflags; FFmpeg's libraries: the recordings' videos), and on top
# what the score server built beside it needs (HTTP, Unicode names, SQLite, PostgreSQL, JSON, SHA-256).
# play.sh installs the first list, serve.sh both.
GAME_PACKAGES=(build-essential cmake pkg-config dpkg-dev liballegro4-dev libx11-dev libxrandr-dev libfreetype-dev libpng-dev
               zlib1g-dev fonts-urw-base35 fonts-dejavu-core timgm6mb-soundfont
               libavcodec-dev libavformat-dev libavutil-dev libswscale-dev)
SERVER_PACKAGES=(libmicrohttpd-dev libicu-dev libsqlite3-dev libpqxx-dev nlohmann-json3-dev libssl-dev)
BUILD_PACKAGES=("${GAME_PACKAGES[@]}" "${SERVER_PACKAGES[@]}")
# What the tests, benchmarks and fuzzing need on top: an X server to run under, keys and screenshots; and
# what builds and checks the Debian packages (dependencies, lintian, the metadata validators; strace and
# systemd-analyze for the service's unit); and what the score server's tests use: a PostgreSQL server,
# curl and jq, a headless browser and its driver; and what the video tests use: FFmpeg's tools to decode, a
# sound server whose null sink takes the live game's sound at a real card's pace (with ALSA's plugin that
# reaches it).
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-apps x11-utils imagemagick
               clang libclang-rt-14-dev libxtst-dev dpkg-dev lintian appstream desktop-file-utils
               python3 jq sqlite3 postgresql curl strace systemd chromium chromium-driver python3-selenium
               ffmpeg pulseaudio pulseaudio-utils libasound2-plugins)
# nginx, in front of the score server in its test of the documented front; cpp-httplib, the client of
# the score server's load benchmark.
TEST_PACKAGES+=(nginx libcpp-httplib-dev)
# Universal Ctags, with which the declarations check reads where each function is defined and declared.
TEST_PACKAGES+=(universal-ctags)

# Installs the packages that are missing, through sudo when not root. Without root and without sudo it
# names the command to run as root and fails.
install_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These packages are missing: ${missing[*]}" >&2
            echo "Install them as root, then start this script again:" >&2
            echo "    apt-get install ${missing[*]}" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build BUILD_DIR [cmake options...]: configures once (the options apply to a new build
# folder, or change an existing one) and builds everything.
configure_and_build() { configure_and_build_targets "$1" all "${@:2}"; }
# configure_and_build_targets BUILD_DIR "TARGET..." [cmake options...]: the same, building only those targets.
configure_and_build_targets() {
    local dir=$1 targets=$2
    shift 2
    if [ ! -f "$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
        cmake -S "$VEXMOOR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    fi
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "$(nproc)" --target $targets
}

# start_xvfb WxHxD: starts an X server and exports DISPLAY; XVFB_PID holds its process. Xvfb picks a free
# display number itself and writes it once it accepts connections.
start_xvfb() {
    local geometry=${1:-1920x1200x24} number_file tries
    number_file=$(mktemp)
    Xvfb -displayfd 3 -noreset -screen 0 "$geometry" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    for tries in $(seq 1 300); do
        if [ -s "$number_file" ]; then
            export DISPLAY=":$(head -n 1 "$number_file")"
            rm -f "$number_file"
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    echo "Could not start an X server (Xvfb)" >&2
    return 1
}
