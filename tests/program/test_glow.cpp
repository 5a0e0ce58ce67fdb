// test_glow.cpp -- the nuke's glow image: the shot sprite kept opaque inside a green halo whose alpha
// falls from 128 at the centre to 0 at 32 pixels.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <vector>

#include "program/glow.h"
#include "program/startup.h"
#include "shell/shell.h"

namespace vexmoor {
namespace {

// A data file whose object 69 is an 8 x 8 red square with a mask-coloured hole at its centre pixel,
// so that the glow's centre (32, 32) is not part of the sprite.
class GlowTest : public testing::Test {
protected:
    void SetUp() override
    {
        BITMAP* shape = create_bitmap(8, 8);
        clear_to_color(shape, makecol(255, 0, 0));
        putpixel(shape, 4, 4, bitmap_mask_color(shape));
        shot = get_rle_sprite(shape);
        destroy_bitmap(shape);
        objects.assign(DEMO_OBJECT_COUNT + 1, DATAFILE{nullptr, DAT_END, 0, nullptr});
        objects[OBJ_SHOT] = DATAFILE{shot, DAT_RLE_SPRITE, 0, nullptr};
        saved_datafile = datafile;
        datafile = objects.data();
        ASSERT_TRUE(build_glow_sprite());
    }
    void TearDown() override
    {
        destroy_bitmap(glow_sprite);
        glow_sprite = nullptr;
        destroy_rle_sprite(shot);
        datafile = saved_datafile;
    }
    int alpha(int x, int y) { return geta32(getpixel(glow_sprite, x, y)); }

    RLE_SPRITE* shot = nullptr;
    std::vector<DATAFILE> objects;
    DATAFILE* saved_datafile = nullptr;
};

TEST_F(GlowTest, AlphaFallsWithTheDistanceFromTheCentre)
{
    ASSERT_EQ(glow_sprite->w, 64);
    ASSERT_EQ(glow_sprite->h, 64);
    ASSERT_EQ(bitmap_color_depth(glow_sprite), 32);
    struct Pixel {
        int x, y, alpha;
    } cases[] = {
        {32, 32, 128},  // the centre, a hole in the sprite
        {32, 0, 0},     // distance 32
        {0, 32, 0},     // distance 32
        {0, 0, 0},      // distance 45
        {63, 63, 0},    // distance 43.8
        {32, 1, 4},     // distance 31: 128 - 124
        {32, 20, 80},   // distance 12: 128 - 48
        {27, 32, 108},  // distance 5, just left of the sprite: 128 - 20
        {23, 29, 91},   // distance 9.49: 128 - floor(37.95)
    };
    for (const Pixel& p : cases) EXPECT_EQ(alpha(p.x, p.y), p.alpha) << "at " << p.x << "," << p.y;
}

TEST_F(GlowTest, SpritePixelsAreOpaqueAndKeepTheirColourAndTheHaloIsGreen)
{
    for (int y = 28; y < 36; y++) {
        for (int x = 28; x < 36; x++) {
            if (x == 32 && y == 32) continue;
            const int pixel = getpixel(glow_sprite, x, y);
            ASSERT_EQ(geta32(pixel), 255) << x << "," << y;
            ASSERT_EQ(getr32(pixel), 255);
            ASSERT_EQ(getg32(pixel), 0);
        }
    }
    const int halo = getpixel(glow_sprite, 10, 40);
    EXPECT_EQ(getr32(halo), 0);
    EXPECT_EQ(getg32(halo), 255);
    EXPECT_EQ(getb32(halo), 0);
}

}  // namespace
}  // namespace vexmoor
