// hiscore_table.h -- the ten best scores with names, kept in "hiscore.dat" in the working directory.
#pragma once

#include <allegro.h>

namespace vexmoor {

class HiscoreTable {
public:
    HiscoreTable();   // loads the file; an unreadable file gives an empty table
    ~HiscoreTable();  // saves the file
    HiscoreTable(const HiscoreTable&) = delete;
    HiscoreTable& operator=(const HiscoreTable&) = delete;

    bool load();
    bool save();
    void insert(const char* name, int score);
    void draw(BITMAP* bitmap);
    void begin_entry(int score);
    bool entry_frame(BITMAP* bitmap);
};

}  // namespace vexmoor
