// hiscore_probe.cpp -- "dump FILE": the unpacked size and the ten rows of a high-score file;
// "shows TEXT X Y left|right [opaque|R,G,B]": whether a binary PPM picture on standard input has TEXT in the
// library's font at (X, Y) in white (and, when opaque, on black; or in the colour R,G,B, each within 16). It reads the file with the game's
// password and layout but decodes the rows itself, so that a fault in the game's own decoding shows.
#include <allegro.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "hiscore/hiscore_file.h"

// The default password only: a file written under another one must not read here.
static const char* const PASSWORD = vexmoor::HISCORE_DEFAULT_PASSWORD;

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
    if (got < vexmoor::HISCORE_ROWS_BYTES) return 1;
    for (int r = 0; r < vexmoor::HISCORE_ROWS; r++) {
        const unsigned char* row = &bytes[r * vexmoor::HISCORE_ROW_BYTES];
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

struct TextColour {
    int r = 255, g = 255, b = 255;  // white: 240 and more each
    bool white = true;
};

static bool has_colour(const unsigned char* p, const TextColour& c)
{
    if (c.white) return p[0] >= 240 && p[1] >= 240 && p[2] >= 240;
    return std::abs(p[0] - c.r) <= 16 && std::abs(p[1] - c.g) <= 16 && std::abs(p[2] - c.b) <= 16;
}

static int shows(const char* text, int x, int y, bool right, bool opaque, const TextColour& colour)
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
            const bool black = p[0] <= 16 && p[1] <= 16 && p[2] <= 16;
            if (getpixel(mask, mx, my) ? !has_colour(p, colour) : (opaque && !black)) wrong++;
        }
    std::printf("%d pixels wrong\n", wrong);
    return wrong == 0 ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) return 2;
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return dump(argv[2]);
    if (argc >= 6 && std::strcmp(argv[1], "shows") == 0) {
        TextColour colour;
        const bool opaque = argc > 6 && std::strcmp(argv[6], "opaque") == 0;
        if (argc > 6 && !opaque) {
            if (std::sscanf(argv[6], "%d,%d,%d", &colour.r, &colour.g, &colour.b) != 3) return 2;
            colour.white = false;
        }
        return shows(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::strcmp(argv[5], "right") == 0, opaque,
                     colour);
    }
    return 2;
}
