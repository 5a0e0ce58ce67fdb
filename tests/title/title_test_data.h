// title_test_data.h -- a small stand-in for the data file's title objects, made in memory: the library's
// 8 x 8 font as the title font, a palette whose entries all differ, and a logo, so that every width and
// colour a test expects can be worked out by hand.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

#include <vector>

#include "data/demo_objects.h"
#include "shell/shell.h"

namespace vexmoor::test {

class TitleTestData {
public:
    TitleTestData()
        : objects_(DEMO_OBJECT_COUNT + 1)
    {
        for (int i = 0; i < PAL_SIZE; i++) {
            palette_[i].r = i % 64;
            palette_[i].g = (i / 4) % 64;
            palette_[i].b = 63 - i % 64;
        }
        logo_ = create_bitmap(320, 128);
        clear_to_color(logo_, bitmap_mask_color(logo_));
        rectfill(logo_, 100, 40, 219, 87, makecol(255, 255, 0));
        for (DATAFILE& object : objects_) object = DATAFILE{nullptr, DAT_END, 0, nullptr};
        set(OBJ_TITLE_LOGO, DAT_BITMAP, logo_);
        set(OBJ_TITLE_FONT, DAT_FONT, font);
        set(OBJ_TITLE_PALETTE, DAT_PALETTE, palette_);
        previous_ = datafile;
        datafile = objects_.data();
    }
    ~TitleTestData()
    {
        datafile = previous_;
        destroy_bitmap(logo_);
    }
    TitleTestData(const TitleTestData&) = delete;
    TitleTestData& operator=(const TitleTestData&) = delete;

    const RGB* palette() const { return palette_; }
    BITMAP* logo() const { return logo_; }

    // makecol of a palette entry, as the title screen computes its colours.
    int colour(int entry) const { return palette_colour(palette_, entry); }

private:
    void set(int index, int type, void* dat) { objects_[index] = DATAFILE{dat, type, 0, nullptr}; }

    std::vector<DATAFILE> objects_;
    PALETTE palette_{};
    BITMAP* logo_ = nullptr;
    DATAFILE* previous_ = nullptr;
};

}  // namespace vexmoor::test
