// hiscore_table.h -- the ten best scores with names, kept in "hiscore.dat" in the working directory, and the
// one-line dialog that asks a good player for a name.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

#include <cstdint>

namespace vexmoor {

constexpr int HISCORE_ROWS = 10;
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

// The name entry: edit field, prompt, end marker. Placed, coloured and pointed at the table's buffer by
// HiscoreTable::begin_entry.
extern DIALOG name_entry_dialog[3];

class HiscoreTable {
public:
    // Loads the file. A file that is there but does not load gives an empty table and is moved aside (said
    // on stderr), or, when it cannot be moved, left in place and never saved over in this run.
    HiscoreTable();
    ~HiscoreTable();  // saves the file (ignoring failure) and closes a running name entry
    HiscoreTable(const HiscoreTable&) = delete;
    HiscoreTable& operator=(const HiscoreTable&) = delete;

    // Fills entries from "hiscore.dat"; false (entries untouched) when the file is missing, short or damaged.
    bool load();
    // Replaces "hiscore.dat" with entries; false (the old file left as it was) when anything fails or the
    // file there could not be read and had to stay.
    bool save();
    // Puts score with name (at most 63 bytes of whole characters are kept) into the table when it beats
    // row 9, sorts the rows by descending score and saves the file at once.
    void insert(const char* name, int score);
    // Draws the rows down to the first empty one onto bitmap (screen-sized), recording each with mark_dirty.
    void draw(BITMAP* bitmap);

    // Opens the name entry when score beats row 9; otherwise the entry stays idle.
    void begin_entry(int score);
    // One frame of the name entry drawn onto bitmap: at most two dialog updates. True while it runs; when
    // the dialog ends the name typed so far goes into the table. False at once when idle.
    bool entry_frame(BITMAP* bitmap);

    HiscoreEntry entries[HISCORE_ROWS];  // best first
    DIALOG_PLAYER* dialog_player;        // the running name entry, or null
    char name_buffer[NAME_BUFFER_SIZE];  // the name entry's edit buffer
    int pending_score;                   // the score waiting for its name; -1 when no entry is pending
    int last_insert_row = -1;            // where insert put its score, -1 when it put none

private:
    void clear_entries();
    void keep_unreadable_file();
    bool qualifies(int score) const;
    bool update_entry_dialog(BITMAP* bitmap);
    void finish_entry();
    void close_entry_dialog();

    bool file_must_stay_;  // "hiscore.dat" did not load and could not be moved aside: it is never replaced
};

}  // namespace vexmoor
