// hiscore_table.cpp -- stand-in until the high-score table lands: an empty table that stores nothing.
#include "hiscore/hiscore_table.h"

#include "hiscore/hiscore.h"

namespace vexmoor {

HiscoreTable* hiscore_table = nullptr;

HiscoreTable::HiscoreTable() = default;
HiscoreTable::~HiscoreTable() = default;
bool HiscoreTable::load() { return false; }
bool HiscoreTable::save() { return false; }
void HiscoreTable::insert(const char*, int) {}
void HiscoreTable::draw(BITMAP*) {}
void HiscoreTable::begin_entry(int) {}
bool HiscoreTable::entry_frame(BITMAP*) { return false; }

void draw_hiscores(BITMAP* bitmap) { hiscore_table->draw(bitmap); }

void start_hiscore_entry(int score)
{
    clear_keybuf();
    hiscore_table->begin_entry(score);
}

int hiscore_entry_frame(BITMAP* bitmap) { return hiscore_table->entry_frame(bitmap) ? -1 : 0; }

}  // namespace vexmoor
