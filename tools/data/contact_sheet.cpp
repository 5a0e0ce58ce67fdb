// contact_sheet.cpp -- review tool for the data file: loads demo.dat through the library and draws every
// object with its index onto one sheet saved as PNG, and writes each sample out as a WAV file.
//
// contact_sheet <demo.dat> <sheet.png> [<folder for sample WAVs>]   (needs an X display)
// Built on the Allegro 4 game library.
#include <allegro.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/demo_objects.h"

namespace {

// The sheet has a fixed size, but its height is only an upper limit: main saves just the rows the
// layout used and leaves out a cell that would cross the bottom edge.
constexpr int SHEET_WIDTH = 1400;
constexpr int SHEET_HEIGHT = 1500;
constexpr int CELL_MAX = 300;  // the largest a picture is drawn; bigger ones are scaled down
constexpr int GAP = 10;

// Flow layout: cells placed left to right, wrapping to a new row.
struct Layout {
    // The corner of the next free cell, and the height of the tallest cell so far in the current
    // row. Starting at GAP leaves a margin at the left and top.
    int x = GAP, y = GAP, row_height = 0;
    void place(int w, int h, int& ox, int& oy)
    {
        // A cell that would run into the right margin opens a new row. After two cells 600 wide x
        // is 1230, so one of 240 would end at 1470, past 1390, and wraps.
        if (x + w > SHEET_WIDTH - GAP) {
            x = GAP;
            y += row_height + GAP;
            // Without this reset one tall row would push every later row down by its own height.
            row_height = 0;
        }
        ox = x;
        oy = y;
        x += w + GAP;
        row_height = std::max(row_height, h);
    }
};

// Lays a background of 8-pixel squares, so that the transparent parts of a picture can be told
// from dark ones. The std::min calls cut the last squares off at the cell's edge.
void checker(BITMAP* sheet, int x, int y, int w, int h)
{
    for (int cy = 0; cy < h; cy += 8)
        for (int cx = 0; cx < w; cx += 8) {
            const int shade = ((cx + cy) / 8) % 2 ? 48 : 32;
            rectfill(sheet, x + cx, y + cy, std::min(x + cx + 7, x + w - 1), std::min(y + cy + 7, y + h - 1),
                     makecol(shade, shade, shade + 8));
        }
}

void draw_bitmap_cell(BITMAP* sheet, BITMAP* picture, int x, int y, int w, int h)
{
    checker(sheet, x, y, w, h);
    // The stretching blit needs both bitmaps in the same colour depth; a picture in another depth
    // gets its depth as text instead.
    if (bitmap_color_depth(picture) == bitmap_color_depth(sheet))
        masked_stretch_blit(picture, sheet, 0, 0, picture->w, picture->h, x, y, w, h);
    else
        textprintf_ex(sheet, font, x, y, makecol(255, 80, 80), -1, "%d-bit", bitmap_color_depth(picture));
}

// Draws the waveform as an envelope: each column is one vertical line from the lowest to the
// highest value in its share of the samples.
void draw_samples_cell(BITMAP* sheet, const SAMPLE* s, int x, int y, int w, int h)
{
    rectfill(sheet, x, y, x + w - 1, y + h - 1, makecol(16, 16, 32));
    const auto* data = static_cast<const unsigned short*>(s->data);
    for (int col = 0; col < w; ++col) {
        // Multiplying before dividing spreads the remainder over the columns. With 1000 samples
        // and 240 columns, column 0 covers samples 0 to 3 and column 1 covers 4 to 7.
        const unsigned long from = s->len * col / w, to = s->len * (col + 1) / w;
        int lo = 65535, hi = 0;
        // With fewer samples than columns, from and to can be equal; from + 1 still gives such a
        // column one sample to show.
        for (unsigned long i = from; i < std::max(to, from + 1) && i < s->len; ++i) {
            lo = std::min<int>(lo, data[i]);
            hi = std::max<int>(hi, data[i]);
        }
        // Value 0 lands on the bottom row and 65535 on the top one. In a cell 64 high, the silent
        // level 32768 lies 31 rows above the bottom.
        vline(sheet, x + col, y + h - 1 - hi * (h - 1) / 65535, y + h - 1 - lo * (h - 1) / 65535, makecol(120, 220, 160));
    }
}

void draw_palette_cell(BITMAP* sheet, const RGB* pal, int x, int y)
{
    // Sixteen swatches of 10 pixels a side fill the 160 by 160 that cell_size gives a palette.
    // Palette components run from 0 to 63, hence the factor 4.
    for (int i = 0; i < 256; ++i)
        rectfill(sheet, x + (i % 16) * 10, y + (i / 16) * 10, x + (i % 16) * 10 + 9, y + (i / 16) * 10 + 9,
                 makecol(pal[i].r * 4, pal[i].g * 4, pal[i].b * 4));
}

// The size an object takes on the sheet.
void cell_size(const DATAFILE& object, int& w, int& h)
{
    // The default serves MIDI and unexpected types whole, and samples keep its height.
    w = 160, h = 64;
    if (object.type == DAT_RLE_SPRITE) {
        const auto* s = static_cast<RLE_SPRITE*>(object.dat);
        w = s->w * 2, h = s->h * 2;
    } else if (object.type == DAT_BITMAP) {
        const auto* b = static_cast<BITMAP*>(object.dat);
        // Rounded up so that the longer side never exceeds CELL_MAX: 320 by 128 gives (320 + 299)
        // / 300 = 2, hence a cell of 160 by 64.
        const int scale_down = std::max(1, (std::max(b->w, b->h) + CELL_MAX - 1) / CELL_MAX);
        // Doubling needs both sides to be at most 150, where scale_down is 1, so the two factors
        // never work against each other.
        const int scale_up = b->w * 2 <= CELL_MAX && b->h * 2 <= CELL_MAX ? 2 : 1;
        w = b->w * scale_up / scale_down, h = b->h * scale_up / scale_down;
    } else if (object.type == DAT_FONT) {
        w = 600, h = text_height(static_cast<FONT*>(object.dat)) * 2 + 4;
    } else if (object.type == DAT_PALETTE) {
        w = h = 160;
    } else if (object.type == DAT_SAMPLE) {
        w = 240;
    }
}

void draw_cell(BITMAP* sheet, const DATAFILE* data, int index, int x, int y, int w, int h)
{
    const DATAFILE& object = data[index];
    switch (object.type) {
    case DAT_RLE_SPRITE: {
        auto* s = static_cast<RLE_SPRITE*>(object.dat);
        BITMAP* tmp = create_bitmap(s->w, s->h);
        // Pixels the sprite leaves untouched keep the mask colour, which the masked blit in
        // draw_bitmap_cell then skips.
        clear_to_color(tmp, bitmap_mask_color(tmp));
        draw_rle_sprite(tmp, s, 0, 0);
        draw_bitmap_cell(sheet, tmp, x, y, w, h);
        destroy_bitmap(tmp);
        break;
    }
    case DAT_BITMAP: draw_bitmap_cell(sheet, static_cast<BITMAP*>(object.dat), x, y, w, h); break;
    case DAT_FONT: {
        auto* f = static_cast<FONT*>(object.dat);
        // A colour font with 8-bit glyphs is converted through the current palette as it is drawn.
        set_palette(static_cast<RGB*>(data[vexmoor::OBJ_TITLE_PALETTE].dat));
        const RGB* game = static_cast<RGB*>(data[vexmoor::OBJ_GAME_PALETTE].dat);
        // Ink -1 keeps a colour font's own colours; a monochrome font takes entry 2 of the game
        // palette.
        const int ink = is_color_font(f) ? -1 : makecol(game[2].r * 4, game[2].g * 4, game[2].b * 4);
        textout_ex(sheet, f, "GAME OVER  Score: 12300", x, y, ink, -1);
        textout_ex(sheet, f, "Vexmoor II - abcdefghijklmnopqrstuvwxyz !?.,:", x, y + text_height(f) + 2, ink, -1);
        break;
    }
    case DAT_PALETTE: draw_palette_cell(sheet, static_cast<RGB*>(object.dat), x, y); break;
    case DAT_SAMPLE: draw_samples_cell(sheet, static_cast<SAMPLE*>(object.dat), x, y, w, h); break;
    case DAT_MIDI: {
        const MIDI* m = static_cast<MIDI*>(object.dat);
        rectfill(sheet, x, y, x + w - 1, y + h - 1, makecol(32, 16, 32));
        textprintf_ex(sheet, font, x + 4, y + 4, makecol(255, 200, 255), -1, "MIDI, %d ticks/beat", m->divisions);
        break;
    }
    default: textprintf_ex(sheet, font, x, y, makecol(255, 0, 0), -1, "unexpected type"); break;
    }
    // The label sits below the cell, in the 12 extra pixels that main adds to the height it
    // reserves.
    textprintf_ex(sheet, font, x, y + h + 2, makecol(255, 255, 160), -1, "%d", index);
}

bool save_png(BITMAP* sheet, int height, const char* path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path, "wb"), &std::fclose);
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to here, so a failure in any later call frees its
    // structures and returns false; f closes the file on each path.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, sheet->w, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(sheet->w * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < sheet->w; ++x) {
            const int c = getpixel(sheet, x, y);
            row[x * 3] = getr(c), row[x * 3 + 1] = getg(c), row[x * 3 + 2] = getb(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes a sample as a 16-bit mono WAV (the library keeps 16-bit data unsigned).
void save_wav(const SAMPLE* s, const std::string& path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) return;
    // Both helpers write the low byte first, as WAV requires, whatever the byte order of the
    // machine.
    auto u32 = [&](unsigned v) { for (int i = 0; i < 4; ++i) std::fputc((v >> (8 * i)) & 0xFF, f.get()); };
    auto u16 = [&](unsigned v) { std::fputc(v & 0xFF, f.get()), std::fputc((v >> 8) & 0xFF, f.get()); };
    std::fputs("RIFF", f.get());
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + s->len * 2);
    std::fputs("WAVEfmt ", f.get());
    u32(16), u16(1), u16(1), u32(s->freq), u32(s->freq * 2), u16(2), u16(16);
    std::fputs("data", f.get());
    u32(s->len * 2);
    const auto* data = static_cast<const unsigned short*>(s->data);
    // Flipping the top bit turns unsigned into signed: 32768 becomes 0, and 0 becomes -32768.
    for (unsigned long i = 0; i < s->len; ++i) u16(data[i] ^ 0x8000);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <demo.dat> <sheet.png> [<wav folder>]\n", argv[0]);
        return 2;
    }
    if (allegro_init() != 0) return 1;
    // Must come before the mode is set and the data loaded, since bitmaps are created in, and
    // converted to, this depth.
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 320, 240, 0, 0) != 0) return 1;
    // The logo is stored in 8 bits and the loader converts it through the current palette: the title
    // palette, as the title screen shows it untinted.
    if (DATAFILE_INDEX* index = create_datafile_index(argv[1])) {
        if (DATAFILE* palette = load_datafile_object_indexed(index, vexmoor::OBJ_TITLE_PALETTE)) {
            select_palette(static_cast<RGB*>(palette->dat));
            unload_datafile_object(palette);
        }
        destroy_datafile_index(index);
    }
    DATAFILE* data = load_datafile(argv[1]);
    if (!data) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    BITMAP* sheet = create_bitmap(SHEET_WIDTH, SHEET_HEIGHT);
    clear_to_color(sheet, makecol(8, 8, 16));
    Layout layout;
    for (int i = 0; data[i].type != DAT_END; ++i) {
        int w, h, x, y;
        cell_size(data[i], w, h);
        layout.place(w, h + 12, x, y);
        // An object that doesn't fit is not drawn, but the loop goes on, so later samples are
        // still written as WAV files.
        if (y + h + 12 <= SHEET_HEIGHT) draw_cell(sheet, data, i, x, y, w, h);
        if (argc > 3 && data[i].type == DAT_SAMPLE)
            save_wav(static_cast<SAMPLE*>(data[i].dat), std::string(argv[3]) + "/sample_" + std::to_string(i) + ".wav");
    }
    // The last row is still open, so its height is added here; it already includes the label.
    const int used = std::min(SHEET_HEIGHT, layout.y + layout.row_height + GAP);
    const bool saved = save_png(sheet, used, argv[2]);
    destroy_bitmap(sheet);
    unload_datafile(data);
    return saved ? 0 : 1;
}
