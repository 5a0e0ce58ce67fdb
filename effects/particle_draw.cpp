// particle_draw.cpp -- adds the fire's heat map onto the frame: every lit cell brightens two pixels of an
// even row through the fire ramp, with saturating additive blending in 15- or 16-bit colour.
// Built on the Allegro 4 game library.
#include <allegro.h>

#include <cstdint>

#include "effects/heat_cells.h"
#include "effects/particle_system.h"

namespace vexmoor {

namespace {

constexpr int BLOCK_CELLS = 32;   // a dirty rectangle covers 64 pixels, 32 cells
constexpr int BLOCK_PIXELS = 64;
constexpr int HEAT_LEVELS = 256;  // a cell's heat is one byte: the fire ramp has a colour for each
static_assert(BLOCK_CELLS % COLD_RUN == 0, "eight cells taken at once lie in one block");

// Channel layout of one 15- or 16-bit pixel, unpacked and packed as the library's getr16 / makecol16
// (and 15-bit) families do.
template <int DEPTH> struct PixelLayout;

template <> struct PixelLayout<16> {
    static int r_shift() { return _rgb_r_shift_16; }
    static int g_shift() { return _rgb_g_shift_16; }
    static int b_shift() { return _rgb_b_shift_16; }
    static int red(unsigned p) { return _rgb_scale_5[(p >> _rgb_r_shift_16) & 0x1F]; }
    static int green(unsigned p) { return _rgb_scale_6[(p >> _rgb_g_shift_16) & 0x3F]; }
    static int blue(unsigned p) { return _rgb_scale_5[(p >> _rgb_b_shift_16) & 0x1F]; }
    static constexpr int GREEN_LOSS = 2;
};

template <> struct PixelLayout<15> {
    static int r_shift() { return _rgb_r_shift_15; }
    static int g_shift() { return _rgb_g_shift_15; }
    static int b_shift() { return _rgb_b_shift_15; }
    static int red(unsigned p) { return _rgb_scale_5[(p >> _rgb_r_shift_15) & 0x1F]; }
    static int green(unsigned p) { return _rgb_scale_5[(p >> _rgb_g_shift_15) & 0x1F]; }
    static int blue(unsigned p) { return _rgb_scale_5[(p >> _rgb_b_shift_15) & 0x1F]; }
    static constexpr int GREEN_LOSS = 3;
};

int saturate(int channel) { return channel > 255 ? 255 : channel; }

template <int DEPTH> std::uint16_t add_fire(unsigned p, const FireColour& fire)
{
    using L = PixelLayout<DEPTH>;
    const int r = saturate(L::red(p) + fire.r);
    const int g = saturate(L::green(p) + fire.g);
    const int b = saturate(L::blue(p) + fire.b);
    return static_cast<std::uint16_t>(((r >> 3) << L::r_shift()) | ((g >> L::GREEN_LOSS) << L::g_shift()) |
                                      ((b >> 3) << L::b_shift()));
}

// Both pixels of a cell get the same colour added; where they are alike (a dark background mostly) the
// sum is worked out once, and on black it is the ramp's colour on black, worked out once a frame.
template <int DEPTH> void add_fire_to_cell(std::uint16_t* pixels, const FireColour& fire, std::uint16_t on_black)
{
    const std::uint16_t left = pixels[0];
    const std::uint16_t lit = left == 0 ? on_black : add_fire<DEPTH>(left, fire);
    pixels[0] = lit;
    pixels[1] = pixels[1] == left ? lit : add_fire<DEPTH>(pixels[1], fire);
}

}  // namespace

void ParticleSystem::draw(BITMAP* bitmap, DirtyRecorder record)
{
    const int depth = bitmap_color_depth(bitmap);
    if (depth == 16) draw_rows<16>(bitmap, record);
    if (depth == 15) draw_rows<15>(bitmap, record);
}

// Heat row j lands on bitmap row 2j; odd rows are never touched. The rows are reached through the
// bitmap's line table (the library's write-line call, which also serves video pages). A bitmap smaller
// than the map gets only the cells that fit whole. The cells are taken eight at a time: eight cold ones
// are passed over, eight lit ones drawn straight, and of the others only the lit ones are visited, so
// that neither a sparse fire nor the edges of a busy one cost a test and a guess for every cell. Each run
// of neighbouring lit 64-pixel blocks of a row is recorded as one rectangle, once the run ends: a busy
// fire records one rectangle a row, not ten.
template <int DEPTH> void ParticleSystem::draw_rows(BITMAP* bitmap, DirtyRecorder record)
{
    std::uint16_t on_black[HEAT_LEVELS];
    for (int c = 0; c < HEAT_LEVELS; ++c) on_black[c] = add_fire<DEPTH>(0, fire_ramp_[c]);
    const int rows = half_height_ < (bitmap->h + 1) / 2 ? half_height_ : (bitmap->h + 1) / 2;
    const int cells = half_width_ < bitmap->w / 2 ? half_width_ : bitmap->w / 2;
    for (int j = 0; j < rows; ++j) {
        const std::uint8_t* heat = heat_row(j);
        std::uint16_t* pixels = nullptr;
        int run_first = -1, run_last = -1;  // the lit blocks of the run not yet recorded
        auto light = [&](int k) {
            const int c = heat[k];
            add_fire_to_cell<DEPTH>(pixels + 2 * k, fire_ramp_[c], on_black[c]);
        };
        for (int k = 0; k < cells; k += COLD_RUN) {
            const bool whole = k + COLD_RUN <= cells;
            std::uint64_t lit = whole ? lit_cells(heat + k) : 0;
            if (whole && lit == 0) continue;
            if (!whole) {
                for (int i = k; i < cells; ++i) lit |= heat[i] != 0 ? std::uint64_t{1} : 0;
                if (lit == 0) continue;
            }
            if (!pixels) pixels = reinterpret_cast<std::uint16_t*>(bmp_write_line(bitmap, 2 * j));
            if (!whole) {
                for (int i = k; i < cells; ++i)
                    if (heat[i] != 0) light(i);
            } else if (lit == ALL_CELLS_LIT) {
                for (int i = 0; i < COLD_RUN; ++i) light(k + i);
            } else {
                for (; lit != 0; lit = without_first_lit_cell(lit)) light(k + first_lit_cell(lit));
            }
            // The eight cells lie in one block (a block is four times eight cells).
            const int block = k / BLOCK_CELLS;
            if (block > run_last + 1 && run_first >= 0) {
                record(run_first * BLOCK_PIXELS, 2 * j, (run_last - run_first + 1) * BLOCK_PIXELS, 1);
                run_first = -1;
            }
            if (run_first < 0) run_first = block;
            run_last = block;
        }
        if (run_first >= 0) record(run_first * BLOCK_PIXELS, 2 * j, (run_last - run_first + 1) * BLOCK_PIXELS, 1);
        if (pixels) bmp_unwrite_line(bitmap);
    }
}

}  // namespace vexmoor
