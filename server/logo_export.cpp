// logo_export.cpp -- build step of the score server: the title logo taken from the data file, in the
// title palette's colours, written as a PNG whose black background is see-through, for the web page.
//
// vexmoor_logo_export <demo.dat> <logo.png>     (needs no display)
// Built on the Allegro 4 game library.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "data/builder/canvas.h"
#include "data/builder/png_file.h"
#include "data/demo_objects.h"

namespace {

using vexmoor::databuild::Canvas;
using vexmoor::databuild::rgb;

// The logo's pixels through the palette (0..63 components) into a picture; black becomes see-through.
Canvas logo_picture(BITMAP* logo, const RGB* palette)
{
    Canvas picture(logo->w, logo->h);
    for (int y = 0; y < logo->h; y++)
        for (int x = 0; x < logo->w; x++) {
            const RGB& c = palette[getpixel(logo, x, y) & 0xFF];
            const bool black = c.r == 0 && c.g == 0 && c.b == 0;
            picture.set(x, y, rgb(c.r / 63.0f, c.g / 63.0f, c.b / 63.0f, black ? 0.0f : 1.0f));
        }
    return picture;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <demo.dat> <logo.png>\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) return 1;
    set_color_conversion(COLORCONV_NONE);  // the logo stays 8-bit, indexes into the title palette
    DATAFILE* data = load_datafile(argv[1]);
    if (!data) {
        std::fprintf(stderr, "vexmoor_logo_export: cannot load %s\n", argv[1]);
        return 1;
    }
    auto* logo = static_cast<BITMAP*>(data[vexmoor::OBJ_TITLE_LOGO].dat);
    const auto* palette = static_cast<const RGB*>(data[vexmoor::OBJ_TITLE_PALETTE].dat);
    const bool written = bitmap_color_depth(logo) == 8 &&
                         vexmoor::databuild::write_png_rgba(argv[2], logo_picture(logo, palette));
    unload_datafile(data);
    if (!written) std::fprintf(stderr, "vexmoor_logo_export: cannot write %s\n", argv[2]);
    return written ? 0 : 1;
}
