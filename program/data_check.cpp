// data_check.cpp -- checks a loaded demo.dat before anything draws from it, so that a wrong or damaged
// file ends the game with a message instead of a crash deep in a drawing routine.
// Built on the Allegro 4 game library.
#include "program/data_check.h"

#include <cstdio>

#include "data/demo_objects.h"

namespace vexmoor {

namespace {

int expected_kind(int index)
{
    if (index < OBJ_ALIEN_FIRST + ALIEN_KINDS * ALIEN_FRAMES) return DAT_RLE_SPRITE;
    if (index >= OBJ_FLAME_FIRST && index < OBJ_FLAME_FIRST + FLAME_FRAMES) return DAT_RLE_SPRITE;
    if (index >= OBJ_OPENING_FIRST && index < OBJ_STAR_PICTURE_FIRST + STAR_PICTURES) return DAT_BITMAP;
    if (index >= OBJ_SHIP_FIRST && index <= OBJ_SHIP_HARD_RIGHT) return DAT_RLE_SPRITE;
    switch (index) {
    case OBJ_ALIEN_EXPLOSION_SAMPLE:
    case OBJ_SHIP_EXPLOSION_SAMPLE:
    case OBJ_ENGINE_SAMPLE:
    case OBJ_LAUNCH_SAMPLE:
    case OBJ_TITLE_SAMPLE: return DAT_SAMPLE;
    case OBJ_GAME_OVER_FONT:
    case OBJ_TITLE_FONT: return DAT_FONT;
    case OBJ_GAME_MUSIC:
    case OBJ_TITLE_MUSIC: return DAT_MIDI;
    case OBJ_GAME_PALETTE:
    case OBJ_TITLE_PALETTE: return DAT_PALETTE;
    case OBJ_SHOT: return DAT_RLE_SPRITE;
    case OBJ_TITLE_LOGO: return DAT_BITMAP;
    default: return DAT_END;
    }
}

const char* kind_name(int kind)
{
    switch (kind) {
    case DAT_RLE_SPRITE: return "an RLE sprite";
    case DAT_BITMAP: return "a bitmap";
    case DAT_SAMPLE: return "a sample";
    case DAT_FONT: return "a font";
    case DAT_MIDI: return "a MIDI tune";
    case DAT_PALETTE: return "a palette";
    default: return "an unknown kind of object";
    }
}

// The sizes the game relies on: the shot is centred in a 64 x 64 image, the logo's top-left 320 x 128
// is zoomed, and the title font's rectangle also covers a line drawn 16 pixels below its top.
bool check_sizes(const DATAFILE* data, char* problem, int problem_size)
{
    const auto* shot = static_cast<const RLE_SPRITE*>(data[OBJ_SHOT].dat);
    if (shot->w > 64 || shot->h > 64) {
        std::snprintf(problem, problem_size, "object %d (the shot) is larger than 64 x 64", OBJ_SHOT);
        return false;
    }
    const auto* logo = static_cast<const BITMAP*>(data[OBJ_TITLE_LOGO].dat);
    if (logo->w < 320 || logo->h < 128) {
        std::snprintf(problem, problem_size, "object %d (the logo) is smaller than 320 x 128", OBJ_TITLE_LOGO);
        return false;
    }
    if (text_height(static_cast<const FONT*>(data[OBJ_TITLE_FONT].dat)) < 20) {
        std::snprintf(problem, problem_size, "object %d (the title font) is less than 20 pixels high",
                      OBJ_TITLE_FONT);
        return false;
    }
    return true;
}

}  // namespace

bool check_data_file(const DATAFILE* data, char* problem, int problem_size)
{
    for (int index = 0; index < DEMO_OBJECT_COUNT; index++) {
        if (data[index].type == DAT_END) {
            std::snprintf(problem, problem_size, "it holds %d objects instead of %d", index, DEMO_OBJECT_COUNT);
            return false;
        }
        const int kind = expected_kind(index);
        if (data[index].type != kind || !data[index].dat) {
            std::snprintf(problem, problem_size, "object %d is not %s", index, kind_name(kind));
            return false;
        }
    }
    // Objects after the game's own are left alone: the structure walk has already checked them.
    return check_sizes(data, problem, problem_size);
}

}  // namespace vexmoor
