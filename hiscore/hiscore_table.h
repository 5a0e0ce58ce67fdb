// hiscore_table.h -- the ten best scores with names, kept in "hiscore.dat" in the working directory, and the
// one-line dialog that asks a good player for a name.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>

#include "hiscore/hiscore.h"

namespace vexmoor {

constexpr int HISCORE_NAME_SIZE = 64;  // bytes of a row's name field, terminator included
constexpr int NAME_ENTRY_MAX_CHARS = HISCORE_NAME_SIZE - 1;
// Room for the longest name the edit field accepts in the widest text encoding the library knows
// (six bytes to a character), plus the terminator.
constexpr int NAME_BUFFER_SIZE = (NAME_ENTRY_MAX_CHARS + 1) * 6;

// One row. An empty row has score 0 (and an empty name).
struct HiscoreEntry {
    char name[HISCORE_NAME_SIZE];  // zero-terminated, at most 63 bytes, in the library's text encoding
    std::int32_t score;
};

struct HiscoreReadResult;  // how reading "hiscore.dat" ended (hiscore_file.h)

class HiscoreTable {
public:
    // Loads the file; when it does not load the table starts empty. A file whose contents do not load is
    // moved aside (said on stderr); one the system refuses to read (EACCES, EIO, a folder of that name), or
    // a damaged one that cannot be moved, is left in place, said on stderr, and never saved over in this
    // run. A file that is gone by the time it is moved is a missing file.
    HiscoreTable();
    ~HiscoreTable();  // saves the file (ignoring failure) and closes a running name entry
    HiscoreTable(const HiscoreTable&) = delete;
    HiscoreTable& operator=(const HiscoreTable&) = delete;

    // Fills entries and recordings from "hiscore.dat"; false (both untouched) when the file is missing,
    // short, damaged or cannot be read.
    bool load();
    // Replaces "hiscore.dat" with entries and recordings; false (the old file left as it was) when anything
    // fails or the file there could not be read and had to stay.
    bool save();
    // When score beats row 9: row 9 drops out, score with name (at most 63 bytes of whole characters are
    // kept) and recording takes the place below every row scoring as much or more, the rows below it move
    // one down; then the rows are sorted by descending score (a table a file left out of order comes out
    // sorted), and the file is saved at once. Rows with equal scores keep their order.
    void insert(const char* name, int score, std::uint64_t recording = 0);
    // Draws the rows down to the first empty one onto bitmap (screen-sized), handing each row to record.
    void draw(BITMAP* bitmap, DirtyRecorder record);

    // Opens the name entry when score beats row 9, for a game whose recording is `recording`; otherwise the
    // entry stays idle.
    void begin_entry(int score, std::uint64_t recording = 0);
    // One frame of the name entry drawn onto bitmap: at most two dialog updates. True while it runs; when
    // the dialog ends the name typed so far goes into the table. False at once when idle.
    bool entry_frame(BITMAP* bitmap);

    // The fields a caller sees through hiscore_recordings.
    HiscoreRecordings recordings_state() const;
    // Takes recordings for rows whose file did not hold any, as if it had.
    void adopt_recordings(const std::uint64_t (&found)[HISCORE_ROWS]);

    HiscoreEntry entries[HISCORE_ROWS];      // best first
    std::uint64_t recordings[HISCORE_ROWS];  // the recording of each row (an id of the replays), 0 for none
    DIALOG_PLAYER* dialog_player;            // the running name entry, or null
    char name_buffer[NAME_BUFFER_SIZE];      // the name entry's edit buffer
    int pending_score;                       // the score waiting for its name; -1 when no entry is pending
    std::uint64_t pending_recording = 0;     // the recording of the game waiting for its name
    int last_insert_row = -1;                // where insert put its score, -1 when it put none

private:
    HiscoreReadResult read_file();
    void clear_rows();
    void keep_damaged_file();
    void leave_refused_file(int error);
    bool qualifies(int score) const;
    // Orders the rows by descending score, each with its recording, rows of equal score keeping their order
    // (a file the game did not write may hold them in any order). Returns where row `followed` went.
    int sort_rows(int followed);
    bool update_entry_dialog(BITMAP* bitmap);
    void finish_entry();
    void close_entry_dialog();

    // "hiscore.dat" could not be read, or did not load and could not be moved aside: it is never replaced.
    bool file_must_stay_;
    bool recordings_known_ = true;  // false while the rows come from a file without recordings
    std::uint64_t saved_recordings_[HISCORE_ROWS] = {};  // as "hiscore.dat" holds them (loaded or saved)
    std::string set_aside_as_;  // where a damaged "hiscore.dat" was moved at start-up
};

}  // namespace vexmoor
