// test_metaball_blend.cpp -- a cluster blended by the game's own pass draws exactly the pixels the
// library's two blenders drew through a 32-bit work picture: every tint, fields of real clusters and of
// every value, over a busy frame, clipped at each edge, at 16 bits; at 15 bits the library's blenders
// still draw, and the game's pass leaves such a frame alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "game/metaball_blend.h"
#include "game/metaball_field.h"
#include "game/metaball_pool.h"

namespace vexmoor::test {
namespace {

int differing_pixels(BITMAP* a, BITMAP* b)
{
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) n += getpixel(a, x, y) != getpixel(b, x, y);
    return n;
}

void fill_noise(BITMAP* b, std::mt19937* random)
{
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x) putpixel(b, x, y, static_cast<int>((*random)() & 0xFFFF) & ((1 << bitmap_color_depth(b)) - 1));
}

TEST(MetaballBlend, TheGamesPassDrawsWhatTheLibrarysBlendersDrew)
{
    constexpr std::uint32_t TINTS[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x804020, 0xFFFFFF};
    struct Place {
        int x, y;
    } places[] = {{40, 30}, {-20, 10}, {100, -30}, {150, 60}, {50, 100}, {-63, -63}, {159, 119}, {-64, 0}, {160, 50}};
    std::mt19937 random(7);
    BITMAP* field = create_bitmap_ex(8, FIELD_SIZE, FIELD_SIZE);
    BITMAP* work = create_bitmap_ex(32, FIELD_SIZE, FIELD_SIZE);
    ASSERT_TRUE(field && work);
    for (int depth : {16}) {
        BITMAP* game_frame = create_bitmap_ex(depth, 160, 120);
        BITMAP* library_frame = create_bitmap_ex(depth, 160, 120);
        ASSERT_TRUE(game_frame && library_frame);
        for (int round = 0; round < 3; ++round) {
            if (round < 2) {
                int bx[BALLS_PER_CLUSTER], by[BALLS_PER_CLUSTER];
                for (int b = 0; b < BALLS_PER_CLUSTER; ++b) {
                    bx[b] = static_cast<int>(random() % 33) - 16;
                    by[b] = static_cast<int>(random() % 33) - 16;
                }
                compute_field_fast(field, bx, by);  // a real cluster
            } else {
                for (int y = 0; y < FIELD_SIZE; ++y)
                    for (int x = 0; x < FIELD_SIZE; ++x) putpixel(field, x, y, (x * FIELD_SIZE + y) & 0xFF);  // every value
            }
            for (std::uint32_t tint : TINTS) {
                for (const Place& p : places) {
                    fill_noise(game_frame, &random);
                    blit(game_frame, library_frame, 0, 0, 0, 0, game_frame->w, game_frame->h);
                    blend_cluster(game_frame, field, tint, p.x, p.y);
                    blend_cluster_by_library(library_frame, field, tint, p.x, p.y, work);
                    ASSERT_EQ(differing_pixels(game_frame, library_frame), 0)
                        << depth << " bits, tint " << std::hex << tint << std::dec << " at " << p.x << ", " << p.y
                        << ", field " << round;
                }
            }
        }
        // A clipping rectangle of the target's own is kept as the library keeps it.
        fill_noise(game_frame, &random);
        blit(game_frame, library_frame, 0, 0, 0, 0, game_frame->w, game_frame->h);
        set_clip_rect(game_frame, 10, 20, 99, 79);
        set_clip_rect(library_frame, 10, 20, 99, 79);
        blend_cluster(game_frame, field, 0x00FF00, 0, 0);
        blend_cluster_by_library(library_frame, field, 0x00FF00, 0, 0, work);
        EXPECT_EQ(differing_pixels(game_frame, library_frame), 0) << "clipped, " << depth << " bits";
        destroy_bitmap(game_frame);
        destroy_bitmap(library_frame);
    }
    BITMAP* frame15 = create_bitmap_ex(15, 64, 64);
    BITMAP* before15 = create_bitmap_ex(15, 64, 64);
    fill_noise(frame15, &random);
    blit(frame15, before15, 0, 0, 0, 0, 64, 64);
    blend_cluster(frame15, field, 0xFF0000, 0, 0);
    EXPECT_EQ(differing_pixels(frame15, before15), 0) << "a 15-bit frame is not the game's pass's to draw";
    destroy_bitmap(frame15);
    destroy_bitmap(before15);
    destroy_bitmap(field);
    destroy_bitmap(work);
}

}  // namespace
}  // namespace vexmoor::test
