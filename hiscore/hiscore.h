// hiscore.h -- the high-score table as the rest of the game sees it: drawing it on the title screen and
// asking for a name after a good game.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

namespace vexmoor {

class HiscoreTable;
extern HiscoreTable* hiscore_table;  // created (and loaded) at start-up, saved and freed at shutdown

// Start-up: the table, loaded from "hiscore.dat" (empty when there is none or it does not load).
void create_hiscore_table();
// Shutdown: saves "hiscore.dat" and frees the table.
void destroy_hiscore_table();

// Draws the table onto bitmap (screen-sized); records each drawn row with mark_dirty.
void draw_hiscores(BITMAP* bitmap);
// Empties the key buffer, then opens the name entry when score earns a place in the table.
void start_hiscore_entry(int score);
// One frame of the name entry onto bitmap: -1 while it is still open, 0 once closed (at once if none).
int hiscore_entry_frame(BITMAP* bitmap);
// The row (0..9) the score of the last name entry took, or -1 when it took none (since start_hiscore_entry).
int hiscore_last_entry_row();

}  // namespace vexmoor
