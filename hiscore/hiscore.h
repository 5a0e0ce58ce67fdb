// hiscore.h -- the high-score table as the rest of the game sees it: drawing it on the title screen, asking
// for a name after a good game, and which recording each row keeps.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>

#include "shell/shell.h"

namespace vexmoor {

constexpr int HISCORE_ROWS = 10;

class HiscoreTable;
extern HiscoreTable* hiscore_table;  // created (and loaded) at start-up, saved and freed at shutdown

// Start-up: the table, loaded from "hiscore.dat" (empty when there is none or it does not load).
void create_hiscore_table();
// Shutdown: saves "hiscore.dat" and frees the table.
void destroy_hiscore_table();

// Draws the table onto bitmap (screen-sized), handing each drawn row's rectangle to record.
void draw_hiscores(BITMAP* bitmap, DirtyRecorder record);
// Empties the key buffer, then opens the name entry when score earns a place in the table. The row the
// score takes keeps `recording`, the id of the game's recording (0: the game has none).
void start_hiscore_entry(int score, std::uint64_t recording = 0);
// One frame of the name entry onto bitmap: -1 while it is still open, 0 once closed (at once if none).
int hiscore_entry_frame(BITMAP* bitmap);
// The row (0..9) the score of the last name entry took, or -1 when it took none (since start_hiscore_entry).
int hiscore_last_entry_row();

// ---- Each row's recording, as an id the replays give it (0: none) ----

struct HiscoreRecordings {
    // False when "hiscore.dat" is there but could not be read, or could not be moved aside, in this run: it
    // is never saved over, and nothing that follows it may change.
    bool followed;
    // False when the file was written before rows kept their recordings: every id below is 0.
    bool known;
    std::int32_t scores[HISCORE_ROWS];     // the rows' scores in the table
    std::uint64_t in_file[HISCORE_ROWS];   // the rows' recordings as "hiscore.dat" holds them now
    std::uint64_t in_table[HISCORE_ROWS];  // as the table holds them: other than in_file after a failed save
    std::string set_aside_as;  // the name a damaged "hiscore.dat" was moved to at start-up, or empty
};
// The table's (not followed while there is none).
HiscoreRecordings hiscore_recordings();
// Gives the rows of a file written before rows kept recordings the ones found for them (as if the file
// held them); the next save writes them.
void hiscore_adopt_recordings(const std::uint64_t (&recordings)[HISCORE_ROWS]);

}  // namespace vexmoor
