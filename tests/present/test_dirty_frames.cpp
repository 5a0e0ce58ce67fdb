// test_dirty_frames.cpp -- whole game frames presented rectangle by rectangle: after every frame the screen
// holds exactly the frame composed from scratch, whichever way the frame was brought over (its own
// rectangles, the whole bitmap when they cover much of it, or the whole bitmap when the list overflowed),
// also through whole mode, where frames record nothing until a probe finds rectangles cheap again.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "effects/effects.h"
#include "effects/particle_system.h"
#include "game/game.h"
#include "present/dirty_list.h"
#include "present/present.h"
#include "program/glow.h"
#include "program/startup.h"
#include "shell/shell.h"
#include "tests/present/memory_datafile.h"
#include "tests/support/test_support.h"

namespace vexmoor {
namespace {

using test::MemoryDatafile;

// How the heat map of one frame is lit. A cell lights the two pixels (2k, 2j) and (2k + 1, 2j).
enum class Heat {
    COLD,         // no fire at all
    SPARK,        // one lit cell: a handful of small rectangles
    FULL,         // every cell lit: fire from edge to edge
    EVERY_OTHER,  // the first cell of every other 64-pixel block of every row: rectangles that never touch
    BLAZE,        // the left 192 pixels of the bottom quarter: a row of fire a rectangle, as in play
};

const char* heat_name(Heat heat)
{
    switch (heat) {
    case Heat::COLD: return "cold";
    case Heat::SPARK: return "spark";
    case Heat::FULL: return "full";
    case Heat::EVERY_OTHER: return "every other block";
    case Heat::BLAZE: return "blaze";
    }
    return "";
}

struct ScreenSize {
    int w, h;
};

class DirtyFramesTest : public testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::set_test_mode(width(), height())) << allegro_error;
        saved_method_ = animation_method;
        animation_method = METHOD_DIRTY_RECTANGLES;
        back_buffer = create_bitmap(SCREEN_W, SCREEN_H);
        reference_ = create_bitmap(SCREEN_W, SCREEN_H);
        scratch_screen_ = create_bitmap(SCREEN_W, SCREEN_H);
        clear_bitmap(back_buffer);
        clear_bitmap(screen);
        ASSERT_TRUE(build_glow_sprite());
        particle_system = new ParticleSystem(PARTICLE_COUNT);
        clear_dirty_list(&dirty_list);
        clear_dirty_list(&last_dirty_list);
        leave_whole_mode();
        fps = 0;
        quiet_scene();
    }
    void TearDown() override
    {
        delete particle_system;
        particle_system = nullptr;
        destroy_bitmap(glow_sprite);
        glow_sprite = nullptr;
        destroy_bitmap(scratch_screen_);
        destroy_bitmap(reference_);
        destroy_bitmap(back_buffer);
        back_buffer = nullptr;
        animation_method = saved_method_;
        clear_dirty_list(&dirty_list);
        clear_dirty_list(&last_dirty_list);
        leave_whole_mode();
        test::restore_default_mode();
    }

    int width() const { return GetParam().w; }
    int height() const { return GetParam().h; }

    // A ship, the shot and a few star dots; the rest of the frame is the fire. (Aliens would change their
    // picture with the retrace counter between the frame and its reference.)
    static void quiet_scene()
    {
        for (ScrollStar& star : game.scroll_stars) star = ScrollStar{0, SCREEN_W / 2, -100, nullptr};
        for (int i = 0; i < 4; i++) game.scroll_stars[i] = ScrollStar{0, SCREEN_W / 2, 60 + 40 * i, nullptr};
        game.ship_x = (SCREEN_W / 3) * 8;
        game.ship_frame = OBJ_SHIP_STRAIGHT;
        game.thrusting = 0;
        game.active_aliens = 0;
        game.projectile_flags = SHOT_FLYING;
        game.shot_x = SCREEN_W / 2;
        game.shot_y = SCREEN_H - 100;
        game.score = 0;
        game.nukes_left = 3;
    }

    static void light(Heat heat)
    {
        ParticleSystem& fire = *particle_system;
        for (int j = 0; j < fire.half_height(); j++) std::memset(fire.heat_row(j), 0, fire.half_width());
        switch (heat) {
        case Heat::COLD: break;
        case Heat::SPARK: fire.heat_row(fire.half_height() / 2)[fire.half_width() / 2] = 200; break;
        case Heat::FULL:
            for (int j = 0; j < fire.half_height(); j++) std::memset(fire.heat_row(j), 100, fire.half_width());
            break;
        case Heat::EVERY_OTHER:
            for (int j = 0; j < fire.half_height(); j++)
                for (int k = 0; k < fire.half_width(); k += 64) fire.heat_row(j)[k] = 150;
            break;
        case Heat::BLAZE:
            for (int j = fire.half_height() * 3 / 4; j < fire.half_height(); j++) std::memset(fire.heat_row(j), 120, 96);
            break;
        }
    }

    // The same frame composed whole on a bitmap of its own, as the double-buffered strategy draws it.
    void compose_reference()
    {
        BITMAP* const dirty_back_buffer = back_buffer;
        BITMAP* const real_screen = screen;
        back_buffer = reference_;
        screen = scratch_screen_;
        animation_method = METHOD_DOUBLE_BUFFERED;
        present_frame();
        animation_method = METHOD_DIRTY_RECTANGLES;
        screen = real_screen;
        back_buffer = dirty_back_buffer;
    }

    // Pixels where the screen differs from the reference frame.
    int stale_pixels() const
    {
        int stale = 0;
        for (int y = 0; y < SCREEN_H; y++)
            for (int x = 0; x < SCREEN_W; x++) stale += getpixel(screen, x, y) != getpixel(reference_, x, y);
        return stale;
    }

    MemoryDatafile data_;
    AnimationMethod saved_method_{};
    BITMAP* reference_ = nullptr;
    BITMAP* scratch_screen_ = nullptr;
};

// The frames are shown one after the other, so every way of bringing a frame over is followed by every
// other: what a whole-frame copy leaves behind must be erased by the next frame's rectangles, and the
// other way round. At 1920 x 1200 fire in every other block of every row records 15 rectangles on each of
// 600 rows, more than the list holds: the frame goes whole and starts whole mode; the 15 frames after it
// record nothing, the 16th is a probe, and a probe that finds the fire as busy stays in whole mode, one
// that finds it out goes back to rectangles. At 640 x 480 the same fire fits the list and costs less than
// the screen. The ship and the shot move in every frame.
TEST_P(DirtyFramesTest, ScreenEqualsTheComposedFrameAfterEveryFrame)
{
    struct Frames {
        Heat heat;
        int repeat;
    };
    const Frames frames[] = {
        {Heat::SPARK, 1}, {Heat::EVERY_OTHER, 1},                                           // whole mode
        {Heat::EVERY_OTHER, 5}, {Heat::COLD, 5}, {Heat::SPARK, 5}, {Heat::EVERY_OTHER, 1},  // probe: stays
        {Heat::COLD, 15}, {Heat::SPARK, 1},                                                 // probe: leaves
        {Heat::COLD, 1}, {Heat::SPARK, 1}, {Heat::FULL, 1}, {Heat::SPARK, 1}, {Heat::EVERY_OTHER, 1},
        {Heat::FULL, 1}, {Heat::COLD, 1}, {Heat::SPARK, 1}, {Heat::FULL, 1},
    };
    bool overflowed = false;
    int probes_staying = 0, probes_leaving = 0;
    bool previous_unrecorded = false, previous_probe = false;
    int n = 0;
    for (const Frames& f : frames) {
        for (int i = 0; i < f.repeat; i++, n++) {
            game.ship_x += 7 * 8;
            game.shot_y -= 6;
            light(f.heat);
            present_frame();
            if (dirty_list.overflowed && !unrecorded_frame) overflowed = true;
            if (previous_probe && unrecorded_frame) probes_staying++;
            if (previous_probe && !unrecorded_frame) probes_leaving++;
            previous_probe = previous_unrecorded && !unrecorded_frame;
            previous_unrecorded = unrecorded_frame;
            compose_reference();
            EXPECT_EQ(stale_pixels(), 0) << "frame " << n << ", fire " << heat_name(f.heat);
        }
    }
    if (SCREEN_W * SCREEN_H >= 1920 * 1200) {
        EXPECT_TRUE(overflowed) << "the list's capacity was never reached";
        EXPECT_EQ(probes_staying, 1) << "probes that found the fire as busy";
        EXPECT_EQ(probes_leaving, 1) << "probes that went back to rectangles";
    } else {
        EXPECT_EQ(probes_staying + probes_leaving, 0) << "whole mode at 640 x 480";
    }
}

// A frame of play brought over by rectangles: the fire's rows, the stars, the ship and the shot, the old
// places blanked, in a few bands of rows rather than an image update each; the screen is the frame.
TEST_P(DirtyFramesTest, RectanglesGoToTheScreenInAFewBands)
{
    light(Heat::BLAZE);
    present_frame();
    game.ship_x += 7 * 8;
    game.shot_y -= 6;
    const int marker = makecol(255, 0, 255);  // where nothing is drawn: a whole copy would cover it
    putpixel(screen, SCREEN_W - 1, SCREEN_H / 2, marker);
    present_frame();
    ASSERT_EQ(getpixel(screen, SCREEN_W - 1, SCREEN_H / 2), marker) << "this frame should go by rectangles";
    putpixel(screen, SCREEN_W - 1, SCREEN_H / 2, 0);
    const int rectangles = last_dirty_list.count;
    EXPECT_GE(rectangles, height() / 8) << "a rectangle for each row of fire at least";
    EXPECT_LE(last_flush.updates, 16) << rectangles << " rectangles";
    EXPECT_GE(rectangles, 10 * last_flush.updates) << "far fewer updates than rectangles";
    compose_reference();
    EXPECT_EQ(stale_pixels(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DirtyFramesTest, testing::Values(ScreenSize{640, 480}, ScreenSize{1920, 1200}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace vexmoor
