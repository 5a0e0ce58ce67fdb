# e2e_hiscore.sh -- what the high-score end-to-end tests share: a small probe program that reads
# "hiscore.dat" the way the game does and checks text drawn in the library's font on a screenshot, and the
# steps of a game played to its name entry. Source it after lib.sh and e2e_setup.

GAME_W=640   # the preset mode accepted by accept_mode_and_method
GAME_H=480

# build_hiscore_probe: compiles the probe into the work folder.
build_hiscore_probe() {
    HISCORE_PROBE="$E2E_WORK/hiscore_probe"
    cat >"$E2E_WORK/hiscore_probe.cpp" <<'PROBE'
// hiscore_probe.cpp -- "dump FILE": the unpacked size and the ten rows of a high-score file;
// "shows TEXT X Y left|right [opaque]": whether a binary PPM picture on standard input has TEXT in the
// library's font at (X, Y) in white (and, when opaque, on black).
#include <allegro.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static const char PASSWORD[] = "Only the ten best pilots of Vexmoor are listed here.";

static int dump(const char* path)
{
    packfile_password(PASSWORD);
    PACKFILE* f = pack_fopen(path, "rp");
    packfile_password(nullptr);
    if (!f) {
        std::printf("unreadable\n");
        return 1;
    }
    std::vector<unsigned char> bytes(4096);
    packfile_password(PASSWORD);
    const long got = pack_fread(bytes.data(), static_cast<long>(bytes.size()), f);
    pack_fclose(f);
    packfile_password(nullptr);
    std::printf("bytes %ld\n", got);
    if (got < 680) return 1;
    for (int r = 0; r < 10; r++) {
        const unsigned char* row = &bytes[r * 68];
        char name[65] = {};
        std::memcpy(name, row, 64);
        const std::uint32_t v = row[64] | row[65] << 8 | row[66] << 16 | std::uint32_t{row[67]} << 24;
        std::printf("row %d %d %s\n", r, static_cast<int>(static_cast<std::int32_t>(v)), name);
    }
    return 0;
}

// The next number of a PPM header, skipping white space and comment lines.
static int header_number()
{
    int c = std::getchar();
    while (c == '#' || std::isspace(c)) {
        if (c == '#')
            while (c != '\n' && c != EOF) c = std::getchar();
        c = std::getchar();
    }
    int n = 0;
    for (; std::isdigit(c); c = std::getchar()) n = n * 10 + (c - '0');
    return n;  // the one white-space character after the number is used up
}

static int shows(const char* text, int x, int y, bool right, bool opaque)
{
    if (std::getchar() != 'P' || std::getchar() != '6') return 2;
    const int w = header_number(), h = header_number(), maxval = header_number();
    if (w <= 0 || h <= 0 || maxval != 255) return 2;
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    if (std::fread(rgb.data(), 1, rgb.size(), stdin) != rgb.size()) return 2;

    const int tw = text_length(font, text), th = text_height(font);
    BITMAP* mask = create_bitmap_ex(8, tw, th);
    clear_to_color(mask, 0);
    textout_ex(mask, font, text, 0, 0, 1, 0);
    const int x0 = right ? x - tw : x;
    int wrong = 0;
    for (int my = 0; my < th; my++)
        for (int mx = 0; mx < tw; mx++) {
            const int px = x0 + mx, py = y + my;
            if (px < 0 || py < 0 || px >= w || py >= h) return 2;
            const unsigned char* p = &rgb[(static_cast<size_t>(py) * w + px) * 3];
            const bool white = p[0] >= 240 && p[1] >= 240 && p[2] >= 240;
            const bool black = p[0] <= 16 && p[1] <= 16 && p[2] <= 16;
            if (getpixel(mask, mx, my) ? !white : (opaque && !black)) wrong++;
        }
    std::printf("%d pixels wrong\n", wrong);
    return wrong == 0 ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) return 2;
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return dump(argv[2]);
    if (argc >= 6 && std::strcmp(argv[1], "shows") == 0)
        return shows(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::strcmp(argv[5], "right") == 0,
                     argc > 6 && std::strcmp(argv[6], "opaque") == 0);
    return 2;
}
PROBE
    # shellcheck disable=SC2046
    g++ -std=c++20 -O1 -o "$HISCORE_PROBE" "$E2E_WORK/hiscore_probe.cpp" $(pkg-config --cflags --libs allegro) \
        >"$E2E_WORK/probe_build.log" 2>&1 || fail "the probe did not build: $(cat "$E2E_WORK/probe_build.log")"
}

# The game's picture on the root window: the window of the mode's size (the windowed driver's own window,
# or the child that the full-screen driver centres on the root), at its absolute position.
game_picture_region() {
    local position
    position=$(xwininfo -root -tree 2>/dev/null |
        awk -v size="${GAME_W}x${GAME_H}" '{ for (i = 1; i < NF; i++) if (index($i, size "+") == 1) { print $(i + 1); exit } }')
    [ -n "$position" ] || return 1
    echo "${GAME_W}x${GAME_H}${position}"
}

# picture_shows TEXT X Y left|right [opaque]: 0 when the game's picture now has TEXT at (X, Y), 1 when it
# has not, 2 when there was no picture to look at.
picture_shows() {
    local shot region
    region=$(game_picture_region) || return 2
    shot=$(screenshot .probe) || return 2
    convert "$shot" -crop "$region" +repage -depth 8 ppm:- 2>/dev/null | "$HISCORE_PROBE" shows "$@" >/dev/null
}

_STILL_REFERENCE=
_screen_still() {
    local shot
    shot=$(screenshot .still) || return 1
    if [ -n "$_STILL_REFERENCE" ] && [ "$(pixels_differing "$_STILL_REFERENCE" "$shot")" = 0 ]; then
        return 0
    fi
    cp "$shot" "$E2E_WORK/.still_reference.png"
    _STILL_REFERENCE="$E2E_WORK/.still_reference.png"
    sleep 0.4
    return 1
}
# wait_screen_still [TIMEOUT]: until two screenshots in a row are the same.
wait_screen_still() {
    _STILL_REFERENCE=
    wait_until "${1:-$E2E_TIMEOUT}" "the screen to stand still" _screen_still
}
# accept_presets: Enter on every picture before the game's mode is set (a start-up alert, the mode
# selector, the strategy dialog), once that picture stands still. An Enter that arrives while the game is
# still building the picture can be lost, so it is pressed again until the picture goes away.
accept_presets() {
    local still="$E2E_WORK/.before_enter.png" deadline give_up=$((SECONDS + 3 * E2E_TIMEOUT))
    wait_window
    until game_picture_region >/dev/null; do
        [ $SECONDS -ge $give_up ] && fail "the game's mode was never set"
        wait_screen_still
        cp "$_STILL_REFERENCE" "$still"
        game_picture_region >/dev/null && break
        [ "$(non_black_pixels "$still")" -gt 0 ] || continue
        press Return
        _E2E_REFERENCE=$still
        _E2E_MIN_CHANGE=1
        deadline=$((SECONDS + 3))
        while [ $SECONDS -lt $deadline ] && ! _screen_changed; do sleep 0.2; done
    done
}

PROMPT="Enter your name for hiscore list:"
prompt_shown() { picture_shows "$PROMPT" 64 204 left opaque; }
# prompt_gone: the picture was seen, twice in a row, without the prompt.
prompt_gone() {
    picture_shows "$PROMPT" 64 204 left opaque
    [ $? = 1 ] || return 1
    picture_shows "$PROMPT" 64 204 left opaque
    [ $? = 1 ]
}

# play_to_name_prompt: leaves the title, lets a game run until an alien rams the ship, and gets past the
# GAME OVER box, pressing End (which neither the game nor the name field acts on) until the prompt shows.
play_to_name_prompt() {
    local deadline=$((SECONDS + ${1:-600})) tick
    until prompt_shown; do
        [ $SECONDS -ge $deadline ] && fail "the name prompt never showed"
        game_running || fail "the game ended before the name prompt"
        press End 2>/dev/null || true
        for tick in 1 2 3 4 5; do sleep 0.1; done
    done
}

# saved_row NAME: the score of the row named NAME in "hiscore.dat" (fails when there is none).
saved_row() {
    "$HISCORE_PROBE" dump "$E2E_WORK/hiscore.dat" 2>/dev/null | awk -v name="$1" '$1 == "row" && $4 == name && NF == 4 { print $3; found = 1 } END { exit !found }'
}
row_saved() { saved_row "$1" >/dev/null; }

# check_file_holds NAME SCORE: the file unpacks to exactly 680 bytes: NAME with SCORE first, nine empty rows.
check_file_holds() {
    local dump
    dump=$("$HISCORE_PROBE" dump "$E2E_WORK/hiscore.dat") || fail "hiscore.dat unreadable: $dump"
    echo "$dump" | grep -qx "bytes 680" || fail "hiscore.dat does not unpack to 680 bytes: $dump"
    echo "$dump" | grep -qx "row 0 $2 $1" || fail "row 0 is not $1 with $2: $dump"
    [ "$(echo "$dump" | grep -cE '^row [1-9] 0 ?$')" = 9 ] || fail "rows 1 to 9 are not empty: $dump"
}

# title_shows_row NAME SCORE: the first row of the table on the title screen.
title_shows_row() {
    local y=$(((GAME_H - 200) / 2))
    picture_shows "$1" $((GAME_W - 72)) "$y" right && picture_shows "$(printf '%8d' "$2")" $((GAME_W - 64)) "$y" left
}

# name_a_game NAME: from the title, plays a game to its name entry, enters NAME and waits until the row is
# in "hiscore.dat"; NAMED_SCORE is then its score.
name_a_game() {
    play_to_name_prompt
    type_text "$1"
    press Return
    wait_until 60 "the row to be saved" row_saved "$1"
    NAMED_SCORE=$(saved_row "$1")
}

