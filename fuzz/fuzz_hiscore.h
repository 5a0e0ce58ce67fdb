// fuzz_hiscore.h -- what the two high-score fuzz targets share: a canvas to draw the table on, and one
// round of the table's life on whatever "hiscore.dat" holds: load (an unreadable file is moved aside and
// removed after the round), draw, insert a score, save, read back.
// Built on the Allegro 4 game library.
#pragma once

#include "fuzz/fuzz_support.h"
#include "hiscore/hiscore_file.h"
#include "hiscore/hiscore_table.h"

namespace fuzz {

inline BITMAP* hiscore_canvas()
{
    static BITMAP* canvas = nullptr;
    if (!canvas) canvas = create_bitmap(640, 480);
    if (!canvas) std::abort();
    return canvas;
}

// Runs the round and leaves the unpacked bytes the table saved in saved; aborts when they cannot be read
// back whole.
inline void hiscore_round(unsigned char (&saved)[vexmoor::HISCORE_FILE_BYTES])
{
    {
        vexmoor::HiscoreTable table;
        table.draw(hiscore_canvas(), [](int, int, int, int) {});  // the fuzzing draws to no screen
        table.insert("Fuzz", 1000);
    }  // saved here
    // An input that did not load was moved aside; the next round must find that name free again, or the
    // names run out and the table rightly stops saving.
    std::remove(vexmoor::HISCORE_UNREADABLE_NAME);
    const vexmoor::HiscoreReadResult read = vexmoor::read_hiscore_file(saved);
    if (read.outcome != vexmoor::HiscoreRead::LOADED || read.size != vexmoor::HISCORE_FILE_BYTES) std::abort();
}

}  // namespace fuzz
