// metaball_blend.cpp -- a metaball cluster drawn onto the frame: its 8-bit field blends the frame towards
// the cluster's colour, with the library's alpha-blending arithmetic done in one pass of the game's own.
// Built on the Allegro 4 game library.
#include <algorithm>
#include <cstdint>

#include "game/metaball_blend.h"
#include "game/metaball_field.h"
#include "game/metaball_pool.h"

namespace vexmoor {

namespace {

// The library's 16-bit alpha blend keeps red and blue in the low half of a word and green in the high
// half, so that one multiplication blends all three; this is its mask.
constexpr unsigned long SPREAD_MASK_16 = 0x7E0F81F;

unsigned long spread(unsigned long pixel, unsigned long mask) { return (pixel | pixel << 16) & mask; }

// One row: every pixel whose field value gives a weight (0..32; values below 7 give none) moves that many
// 32ths of the way to the tint, in unsigned long arithmetic as the library's blender has it.
void blend_row(std::uint16_t* pixels, const std::uint8_t* field, int count, unsigned long tint, unsigned long mask)
{
    for (int k = 0; k < count; ++k) {
        const unsigned long n = (field[k] + 1u) / 8u;
        if (n == 0) continue;
        const unsigned long under = spread(pixels[k], mask);
        const unsigned long result = ((tint - under) * n / 32 + under) & mask;
        pixels[k] = static_cast<std::uint16_t>((result & 0xFFFF) | (result >> 16));
    }
}

int tint_red(std::uint32_t tint) { return static_cast<int>(tint & 0xFF); }
int tint_green(std::uint32_t tint) { return static_cast<int>(tint >> 8 & 0xFF); }
int tint_blue(std::uint32_t tint) { return static_cast<int>(tint >> 16 & 0xFF); }

}  // namespace

void blend_cluster(BITMAP* target, BITMAP* field, std::uint32_t tint, int x, int y)
{
    if (bitmap_color_depth(target) != 16) return;
    const int left = std::max(x, target->cl), right = std::min(x + FIELD_SIZE, target->cr);
    const int top = std::max(y, target->ct), bottom = std::min(y + FIELD_SIZE, target->cb);
    if (left >= right || top >= bottom) return;
    const unsigned long mask = SPREAD_MASK_16;
    const int packed = makecol16(tint_red(tint), tint_green(tint), tint_blue(tint));
    const unsigned long spread_tint = spread(static_cast<unsigned long>(packed), mask);
    for (int row = top; row < bottom; ++row) {
        auto* pixels = reinterpret_cast<std::uint16_t*>(bmp_write_line(target, row)) + left;
        blend_row(pixels, field->line[row - y] + (left - x), right - left, spread_tint, mask);
    }
    bmp_unwrite_line(target);
}

void blend_cluster_by_library(BITMAP* target, BITMAP* field, std::uint32_t tint, int x, int y, BITMAP* work)
{
    clear_to_color(work, makecol32(tint_red(tint), tint_green(tint), tint_blue(tint)));
    set_write_alpha_blender();
    draw_trans_sprite(work, field, 0, 0);
    set_alpha_blender();
    draw_trans_sprite(target, work, x, y);
}

}  // namespace vexmoor
