// memory_datafile.h -- a small stand-in for demo.dat built in memory, with every object the game reads at
// its proper index: plain coloured sprites of known sizes, silent samples, the default font, palettes.
// Built on GoogleTest.
#pragma once

#include <allegro.h>

#include "data/demo_objects.h"
#include "shell/shell.h"

namespace vexmoor::test {

constexpr int ALIEN_TEST_W = 24;  // not square on purpose
constexpr int ALIEN_TEST_H = 14;
constexpr int SHIP_TEST_W = 32;
constexpr int SHIP_TEST_H = 20;
constexpr int FLAME_TEST_W = 10;
constexpr int FLAME_TEST_H = 12;
constexpr int SHOT_TEST_W = 4;
constexpr int SHOT_TEST_H = 8;

// Star picture k (objects 63 + k) is 6 pixels wide and 3 + k high.
inline int star_picture_height(int k) { return 3 + k; }

// The colour every object of the given index is filled with (distinct for each index at 15 and 16 bpp).
inline int object_colour(int index) { return makecol(248, 4 * (index % 64), 8 + 8 * (index / 64)); }

// The palette component (0..63) of entry e: red e, green 63 - e, blue 20.
inline RGB palette_entry(int e) { return RGB{static_cast<unsigned char>(e % 64), static_cast<unsigned char>(63 - e % 64), 20, 0}; }

class MemoryDatafile {
public:
    MemoryDatafile()
    {
        for (int i = 0; i < DEMO_OBJECT_COUNT; i++) fill(i);
        objects_[DEMO_OBJECT_COUNT] = DATAFILE{nullptr, DAT_END, 0, nullptr};
        datafile = objects_;
    }
    ~MemoryDatafile()
    {
        for (int i = 0; i < DEMO_OBJECT_COUNT; i++) release(i);
        if (datafile == objects_) datafile = nullptr;
    }
    MemoryDatafile(const MemoryDatafile&) = delete;
    MemoryDatafile& operator=(const MemoryDatafile&) = delete;

private:
    static BITMAP* filled_bitmap(int w, int h, int colour)
    {
        BITMAP* b = create_bitmap(w, h);
        clear_to_color(b, colour);
        return b;
    }

    void rle(int i, int w, int h)
    {
        BITMAP* b = filled_bitmap(w, h, object_colour(i));
        objects_[i] = DATAFILE{get_rle_sprite(b), DAT_RLE_SPRITE, 0, nullptr};
        destroy_bitmap(b);
    }

    void bitmap(int i, int w, int h) { objects_[i] = DATAFILE{filled_bitmap(w, h, object_colour(i)), DAT_BITMAP, 0, nullptr}; }

    void fill(int i)
    {
        if (i < OBJ_ALIEN_EXPLOSION_SAMPLE) return rle(i, ALIEN_TEST_W, ALIEN_TEST_H);
        if (i >= OBJ_FLAME_FIRST && i < OBJ_FLAME_FIRST + FLAME_FRAMES) return rle(i, FLAME_TEST_W, FLAME_TEST_H);
        if (i >= OBJ_OPENING_FIRST && i < OBJ_OPENING_FIRST + OPENING_PICTURES) return bitmap(i, 40, 30);
        if (i >= OBJ_STAR_PICTURE_FIRST && i < OBJ_STAR_PICTURE_FIRST + STAR_PICTURES)
            return bitmap(i, 6, star_picture_height(i - OBJ_STAR_PICTURE_FIRST));
        if (i >= OBJ_SHIP_FIRST && i <= OBJ_SHIP_HARD_RIGHT) return rle(i, SHIP_TEST_W, SHIP_TEST_H);
        switch (i) {
        case OBJ_SHOT: return rle(i, SHOT_TEST_W, SHOT_TEST_H);
        case OBJ_TITLE_LOGO: return bitmap(i, 320, 128);
        case OBJ_GAME_OVER_FONT:
        case OBJ_TITLE_FONT: objects_[i] = DATAFILE{font, DAT_FONT, 0, nullptr}; return;
        case OBJ_GAME_MUSIC:
        case OBJ_TITLE_MUSIC: objects_[i] = DATAFILE{new MIDI{}, DAT_MIDI, 0, nullptr}; return;
        case OBJ_GAME_PALETTE:
        case OBJ_TITLE_PALETTE: {
            RGB* palette = new RGB[PAL_SIZE];
            for (int e = 0; e < PAL_SIZE; e++) palette[e] = palette_entry(e);
            objects_[i] = DATAFILE{palette, DAT_PALETTE, 0, nullptr};
            return;
        }
        default:  // the samples: a short silent sound each
            objects_[i] = DATAFILE{create_sample(8, FALSE, 11025, 64), DAT_SAMPLE, 0, nullptr};
        }
    }

    void release(int i)
    {
        void* dat = objects_[i].dat;
        switch (objects_[i].type) {
        case DAT_RLE_SPRITE: destroy_rle_sprite(static_cast<RLE_SPRITE*>(dat)); break;
        case DAT_BITMAP: destroy_bitmap(static_cast<BITMAP*>(dat)); break;
        case DAT_SAMPLE: destroy_sample(static_cast<SAMPLE*>(dat)); break;
        case DAT_MIDI: delete static_cast<MIDI*>(dat); break;
        case DAT_PALETTE: delete[] static_cast<RGB*>(dat); break;
        default: break;  // the fonts belong to the library
        }
    }

    DATAFILE objects_[DEMO_OBJECT_COUNT + 1];
};

}  // namespace vexmoor::test
