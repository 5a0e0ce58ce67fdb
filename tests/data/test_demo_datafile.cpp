// test_demo_datafile.cpp -- the built demo.dat: every object of the right kind at its index, the sizes
// the game relies on, sprites that are masked with magenta, and palettes with usable entries.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/demo_objects.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace vexmoor {
namespace {

struct KindRange {
    int first;
    int last;
    int type;
    const char* what;
};

// The kind of every object, by runs of indexes.
const KindRange kind_table[] = {
    {OBJ_ALIEN_FIRST, OBJ_ALIEN_FIRST + ALIEN_KINDS * ALIEN_FRAMES - 1, DAT_RLE_SPRITE, "alien frames"},
    {OBJ_ALIEN_EXPLOSION_SAMPLE, OBJ_SHIP_EXPLOSION_SAMPLE, DAT_SAMPLE, "explosion samples"},
    {OBJ_GAME_OVER_FONT, OBJ_GAME_OVER_FONT, DAT_FONT, "GAME OVER font"},
    {OBJ_FLAME_FIRST, OBJ_FLAME_FIRST + FLAME_FRAMES - 1, DAT_RLE_SPRITE, "flame frames"},
    {OBJ_ENGINE_SAMPLE, OBJ_ENGINE_SAMPLE, DAT_SAMPLE, "engine sample"},
    {OBJ_GAME_MUSIC, OBJ_GAME_MUSIC, DAT_MIDI, "game music"},
    {OBJ_GAME_PALETTE, OBJ_GAME_PALETTE, DAT_PALETTE, "game palette"},
    {OBJ_OPENING_FIRST, OBJ_OPENING_FIRST + OPENING_PICTURES - 1, DAT_BITMAP, "opening pictures"},
    {OBJ_STAR_PICTURE_FIRST, OBJ_STAR_PICTURE_FIRST + STAR_PICTURES - 1, DAT_BITMAP, "star pictures"},
    {OBJ_SHOT, OBJ_SHOT, DAT_RLE_SPRITE, "shot"},
    {OBJ_SHIP_HARD_LEFT, OBJ_SHIP_HARD_RIGHT, DAT_RLE_SPRITE, "ship frames"},
    {OBJ_LAUNCH_SAMPLE, OBJ_LAUNCH_SAMPLE, DAT_SAMPLE, "launch sample"},
    {OBJ_TITLE_LOGO, OBJ_TITLE_LOGO, DAT_BITMAP, "title logo"},
    {OBJ_TITLE_FONT, OBJ_TITLE_FONT, DAT_FONT, "title font"},
    {OBJ_TITLE_MUSIC, OBJ_TITLE_MUSIC, DAT_MIDI, "title music"},
    {OBJ_TITLE_PALETTE, OBJ_TITLE_PALETTE, DAT_PALETTE, "title palette"},
    {OBJ_TITLE_SAMPLE, OBJ_TITLE_SAMPLE, DAT_SAMPLE, "title start sample"},
};

class DemoDatafile : public testing::Test {
protected:
    void SetUp() override
    {
        data = test::load_test_datafile();
        ASSERT_NE(data, nullptr) << "demo.dat did not load";
    }
    DATAFILE* data = nullptr;
};

// Loaded, an unstripped file would carry the grabber's "info" object after the last one.
TEST_F(DemoDatafile, HoldsExactlyTheObjectsOfTheIndexNoInfoObject)
{
    int count = 0;
    while (data[count].type != DAT_END) ++count;
    EXPECT_EQ(count, DEMO_OBJECT_COUNT);
}

// The library's own listing tool sees the same 81 objects, one line each.
TEST_F(DemoDatafile, DatToolListsExactlyTheObjectsOfTheIndex)
{
    const std::string command = std::string("dat -l '") + VEXMOOR_TEST_DATAFILE + "' 2>/dev/null";
    FILE* listing = popen(command.c_str(), "r");
    ASSERT_NE(listing, nullptr);
    char line[512];
    int objects = 0;
    while (std::fgets(line, sizeof line, listing))
        if (std::strncmp(line, "- ", 2) == 0) ++objects;
    const int status = pclose(listing);
    if (status != 0 && objects == 0) GTEST_SKIP() << "the dat tool is not on the PATH";
    EXPECT_EQ(objects, DEMO_OBJECT_COUNT);
}

TEST_F(DemoDatafile, EveryObjectHasItsKindInIndexOrder)
{
    int covered = 0;
    for (const KindRange& range : kind_table) {
        ASSERT_EQ(range.first, covered) << "the table leaves a gap before " << range.what;
        for (int i = range.first; i <= range.last; ++i) {
            EXPECT_EQ(data[i].type, range.type) << "object " << i << " (" << range.what << ")";
            EXPECT_NE(data[i].dat, nullptr) << "object " << i;
        }
        covered = range.last + 1;
    }
    EXPECT_EQ(covered, DEMO_OBJECT_COUNT);
}

TEST_F(DemoDatafile, SizesTheGameReliesOn)
{
    const BITMAP* logo = data_bitmap(OBJ_TITLE_LOGO);
    EXPECT_GE(logo->w, 320);
    EXPECT_GE(logo->h, 128);
    const RLE_SPRITE* shot = data_rle(OBJ_SHOT);
    EXPECT_LE(shot->w, 64);
    EXPECT_LE(shot->h, 64);
    EXPECT_GE(text_height(data_font(OBJ_TITLE_FONT)), 20);
    // The scroller strip of the title screen is 24 pixels high.
    EXPECT_LE(text_height(data_font(OBJ_TITLE_FONT)), 24);
    // "GAME OVER" has to fit the 160 x 160 box it spins in.
    EXPECT_LE(text_length(data_font(OBJ_GAME_OVER_FONT), "GAME OVER"), 150);
    EXPECT_GE(text_height(data_font(OBJ_GAME_OVER_FONT)), 16);
}

TEST_F(DemoDatafile, TitleFontIsAnEightBitColourFontWithAllPrintableCharacters)
{
    FONT* title = data_font(OBJ_TITLE_FONT);
    EXPECT_TRUE(is_color_font(title));
    EXPECT_EQ(get_font_range_begin(title, -1), ' ');
    EXPECT_EQ(get_font_range_end(title, -1), '~');
    FONT* game_over = data_font(OBJ_GAME_OVER_FONT);
    EXPECT_EQ(get_font_range_begin(game_over, -1), ' ');
    EXPECT_EQ(get_font_range_end(game_over, -1), '~');
}

// The datafile loaded afresh at a screen depth, so its pictures are converted to that depth.
class DemoDatafileAtDepth : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::set_test_mode(640, 480, GetParam()));
        data = load_datafile(VEXMOOR_TEST_DATAFILE);
        ASSERT_NE(data, nullptr);
    }
    void TearDown() override
    {
        if (data) unload_datafile(data);
        test::restore_default_mode();
    }
    DATAFILE* data = nullptr;
};

// Draws each RLE sprite on a field of one colour; the corners are outside the picture in every sprite
// and must stay the field's colour, while a good part of the middle must be drawn.
TEST_P(DemoDatafileAtDepth, SpritesAreMaskedAndNotEmpty)
{
    const int sprites[] = {OBJ_ALIEN_FIRST,       OBJ_ALIEN_FIRST + 7,  OBJ_ALIEN_FIRST + 15, OBJ_ALIEN_FIRST + 22,
                           OBJ_ALIEN_FIRST + 30,  OBJ_ALIEN_FIRST + 44, OBJ_FLAME_FIRST,      OBJ_FLAME_FIRST + 6,
                           OBJ_SHOT,              OBJ_SHIP_HARD_LEFT,   OBJ_SHIP_STRAIGHT,    OBJ_SHIP_HARD_RIGHT};
    const int field = makecol(0, 0, 255);
    for (int index : sprites) {
        auto* sprite = static_cast<RLE_SPRITE*>(data[index].dat);
        EXPECT_EQ(sprite->color_depth, GetParam()) << "object " << index;
        BITMAP* canvas = create_bitmap(sprite->w, sprite->h);
        ASSERT_NE(canvas, nullptr);
        clear_to_color(canvas, field);
        draw_rle_sprite(canvas, sprite, 0, 0);
        EXPECT_EQ(getpixel(canvas, 0, 0), field) << "object " << index;
        EXPECT_EQ(getpixel(canvas, sprite->w - 1, 0), field) << "object " << index;
        int drawn = 0;
        for (int y = 0; y < sprite->h; ++y)
            for (int x = 0; x < sprite->w; ++x) drawn += getpixel(canvas, x, y) != field;
        EXPECT_GT(drawn, sprite->w * sprite->h / 8) << "object " << index;
        destroy_bitmap(canvas);
    }
}

// Star pictures are drawn with draw_sprite: their surroundings must be the mask colour.
TEST_P(DemoDatafileAtDepth, StarPicturesHaveTransparentCorners)
{
    const int pictures[] = {OBJ_STAR_PICTURE_FIRST,     OBJ_STAR_PICTURE_FIRST + 1, OBJ_STAR_PICTURE_FIRST + 2,
                            OBJ_STAR_PICTURE_FIRST + 3, OBJ_STAR_PICTURE_FIRST + 4, OBJ_STAR_PICTURE_FIRST + 5};
    for (int index : pictures) {
        BITMAP* picture = static_cast<BITMAP*>(data[index].dat);
        EXPECT_EQ(bitmap_color_depth(picture), GetParam()) << "object " << index;
        EXPECT_EQ(getpixel(picture, 0, 0), bitmap_mask_color(picture)) << "object " << index;
        EXPECT_EQ(getpixel(picture, picture->w - 1, picture->h - 1), bitmap_mask_color(picture)) << "object " << index;
    }
}

// The logo is stored in 8 bits in the title palette's logo entries (8..127), which the title's tints
// recolour; never entry 0, the mask of an 8-bit picture. The title screen zooms and blits it unmasked
// before drawing it masked each frame, so its background is black.
TEST_F(DemoDatafile, LogoIsEightBitInTheTintedEntriesOnBlack)
{
    DATAFILE* stored = load_object_as_stored(VEXMOOR_TEST_DATAFILE, OBJ_TITLE_LOGO);
    ASSERT_NE(stored, nullptr);
    BITMAP* logo = static_cast<BITMAP*>(stored->dat);
    ASSERT_EQ(bitmap_color_depth(logo), 8);
    const RGB* palette = data_palette(OBJ_TITLE_PALETTE);
    const auto level = [&](int x, int y) {
        const RGB& c = palette[getpixel(logo, x, y)];
        return c.r + c.g + c.b;
    };
    EXPECT_EQ(level(0, 0), 0);
    EXPECT_EQ(level(logo->w - 1, logo->h - 1), 0);
    int outside = 0, lit = 0;
    for (int y = 0; y < logo->h; ++y)
        for (int x = 0; x < logo->w; ++x) {
            const int entry = getpixel(logo, x, y);
            outside += entry < 8 || entry > 127;
            lit += level(x, y) > 300 * 63 / 255;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(lit, logo->w * logo->h / 10) << "the lettering should fill a good part of the logo";
    unload_datafile_object(stored);
}

INSTANTIATE_TEST_SUITE_P(ScreenDepths, DemoDatafileAtDepth, testing::Values(15, 16));

TEST_F(DemoDatafile, SamplesAreSixteenBitMono)
{
    const int samples[] = {OBJ_ALIEN_EXPLOSION_SAMPLE, OBJ_SHIP_EXPLOSION_SAMPLE, OBJ_ENGINE_SAMPLE,
                           OBJ_LAUNCH_SAMPLE, OBJ_TITLE_SAMPLE};
    for (int index : samples) {
        const SAMPLE* s = data_sample(index);
        EXPECT_EQ(s->bits, 16) << "object " << index;
        EXPECT_EQ(s->stereo, 0) << "object " << index;
        EXPECT_GT(s->len, static_cast<unsigned long>(s->freq / 10)) << "object " << index;
    }
}

int brightness(const RGB& c) { return c.r + c.g + c.b; }

TEST_F(DemoDatafile, PaletteEntriesTheScreensReadAreVisibleAndOrdered)
{
    const RGB* game = data_palette(OBJ_GAME_PALETTE);
    EXPECT_GT(brightness(game[2]), 60) << "GAME OVER colour";
    EXPECT_GT(brightness(game[7]), 60) << "status line colour";
    for (int e = 8; e < 16; ++e) EXPECT_GT(brightness(game[e]), 20) << "star dot entry " << e;
    const RGB* title = data_palette(OBJ_TITLE_PALETTE);
    struct Ramp {
        int first, last;
        const char* what;
    };
    const Ramp ramps[] = {{0, 7, "star colours"}, {128, 149, "file-name ramp"}, {129, 255, "description fade"}};
    for (const Ramp& r : ramps) {
        for (int e = r.first; e < r.last; ++e)
            EXPECT_LE(brightness(title[e]), brightness(title[e + 1])) << r.what << " at entry " << e;
        EXPECT_LT(brightness(title[r.first]), brightness(title[r.last])) << r.what;
    }
    for (int e = 0; e < 256; ++e) {
        EXPECT_LE(title[e].r, 63);
        EXPECT_LE(title[e].g, 63);
        EXPECT_LE(title[e].b, 63);
    }
}

}  // namespace
}  // namespace vexmoor
