// read_text.cpp -- reads a line of text drawn in the library's 8 x 8 font from a plain black-and-white
// picture (PBM, text in black), cell by cell from the left edge, and prints it. The end-to-end tests
// read the game's status line with it. A cell is the glyph it differs least from; a few stray pixels
// (a star under the text) do not change the reading, a cell unlike every glyph reads as '?'.
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int CELL = 8;
constexpr int MOST_STRAY_PIXELS = 4;

uint64_t glyph_mask(BITMAP* cell, char c)
{
    clear_to_color(cell, 0);
    const char text[2] = {c, '\0'};
    textout_ex(cell, font, text, 0, 0, 1, 0);
    uint64_t mask = 0;
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++)
            if (getpixel(cell, x, y)) mask |= uint64_t{1} << (y * CELL + x);
    return mask;
}

// Skips blanks and '#' comments up to the next item of a PBM header.
void skip_blanks_and_comments(std::FILE* in)
{
    int c;
    while ((c = std::fgetc(in)) != EOF) {
        if (c == '#') {
            while ((c = std::fgetc(in)) != EOF && c != '\n') {}
        } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            std::ungetc(c, in);
            return;
        }
    }
}

// Reads a plain PBM ("P1"): width, height and one 0 or 1 per pixel, 1 for black.
bool read_pbm(std::FILE* in, int* width, int* height, std::vector<char>* ink)
{
    char magic[3] = {};
    if (std::fscanf(in, "%2s", magic) != 1 || std::string(magic) != "P1") return false;
    skip_blanks_and_comments(in);
    if (std::fscanf(in, "%d", width) != 1) return false;
    skip_blanks_and_comments(in);
    if (std::fscanf(in, "%d", height) != 1) return false;
    if (*width <= 0 || *height <= 0 || *width > 100000 || *height > 100000) return false;
    ink->assign(static_cast<std::size_t>(*width) * *height, 0);
    for (char& pixel : *ink) {
        int c;
        do c = std::fgetc(in);
        while (c == ' ' || c == '\n' || c == '\r' || c == '\t');
        if (c != '0' && c != '1') return false;
        pixel = c == '1';
    }
    return true;
}

int bits(uint64_t mask) { return __builtin_popcountll(mask); }

}  // namespace

int main(int argc, char** argv)
{
    std::FILE* in = argc > 1 ? std::fopen(argv[1], "r") : stdin;
    int width = 0, height = 0;
    std::vector<char> ink;
    if (!in || !read_pbm(in, &width, &height, &ink) || height < CELL) {
        std::fprintf(stderr, "read_text: expected a plain PBM picture at least %d pixels tall\n", CELL);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) return 2;
    BITMAP* cell = create_bitmap_ex(8, CELL, CELL);
    std::vector<uint64_t> glyphs;
    for (char c = 32; c < 127; c++) glyphs.push_back(glyph_mask(cell, c));

    std::string text;
    for (int left = 0; left + CELL <= width; left += CELL) {
        uint64_t mask = 0;
        for (int y = 0; y < CELL; y++)
            for (int x = 0; x < CELL; x++)
                if (ink[static_cast<std::size_t>(y) * width + left + x]) mask |= uint64_t{1} << (y * CELL + x);
        int best = 0;
        for (int g = 1; g < static_cast<int>(glyphs.size()); g++)
            if (bits(glyphs[g] ^ mask) < bits(glyphs[best] ^ mask)) best = g;
        text += bits(glyphs[best] ^ mask) <= MOST_STRAY_PIXELS ? static_cast<char>(32 + best) : '?';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::printf("%s\n", text.c_str());
    destroy_bitmap(cell);
    return 0;
}
END_OF_MAIN()
