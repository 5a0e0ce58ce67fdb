// hiscore_table.cpp -- the ten best scores: loaded at start-up, saved whenever a score enters and at
// shutdown, drawn in fading greys on the title screen.
// Built on the Allegro 4 game library.
#include "hiscore/hiscore_table.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hiscore/hiscore.h"
#include "hiscore/hiscore_file.h"
#include "present/present.h"
#include "shell/shell.h"

namespace vexmoor {

HiscoreTable* hiscore_table = nullptr;

namespace {

static_assert(sizeof(HiscoreEntry) == HISCORE_ROW_BYTES);

constexpr int ROW_SPACING = 20;  // pixels from one row to the next
constexpr int FIRST_GREY = 255;
constexpr int GREY_STEP = 20;
constexpr int LAST_GREY = 75;  // the tenth row; the list never goes darker

// Descending score for qsort. The sign is taken by comparison rather than by subtracting, so scores far
// apart (a damaged file can hold any value) cannot overflow.
int compare_rows(const void* a, const void* b)
{
    const std::int32_t first = static_cast<const HiscoreEntry*>(a)->score;
    const std::int32_t second = static_cast<const HiscoreEntry*>(b)->score;
    return (second > first) - (second < first);
}

// Name right-aligned 8 pixels left of an 8-character score column that ends at the screen's right edge.
void draw_row(BITMAP* bitmap, const HiscoreEntry& row, int y, int colour)
{
    textout_right_ex(bitmap, font, row.name, SCREEN_W - 72, y, colour, text_background());
    textprintf_ex(bitmap, font, SCREEN_W - 64, y, colour, text_background(), "%8d", static_cast<int>(row.score));
    const int name_length = text_length(font, row.name);
    mark_dirty(SCREEN_W - 76 - name_length, y, name_length + 80, 8);
}

}  // namespace

HiscoreTable::HiscoreTable()
    : entries{}, dialog_player(nullptr), name_buffer{}, pending_score(-1), file_must_stay_(false)
{
    if (load()) return;
    clear_entries();
    keep_unreadable_file();
}

HiscoreTable::~HiscoreTable()
{
    close_entry_dialog();
    save();
}

void HiscoreTable::clear_entries() { std::memset(entries, 0, sizeof entries); }

// A file that is there but did not load (another copy's password, or damage) holds someone's scores: it
// is moved aside before anything can be saved over it. A missing file is a first run and says nothing.
void HiscoreTable::keep_unreadable_file()
{
    if (!hiscore_file_present()) return;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) std::strcpy(folder, ".");
    const std::string kept = set_aside_unreadable_hiscore_file();
    if (!kept.empty()) {
        std::fprintf(stderr,
                     "%s could not be read (damaged, or written under another password); it was kept as %s/%s "
                     "and the high-score table starts empty\n",
                     HISCORE_FILE_NAME, folder, kept.c_str());
        return;
    }
    std::fprintf(stderr,
                 "%s could not be read (damaged, or written under another password) and could not be moved "
                 "aside; it is left in place in %s and no scores are saved over it in this run\n",
                 HISCORE_FILE_NAME, folder);
    file_must_stay_ = true;
}

bool HiscoreTable::qualifies(int score) const { return score > entries[HISCORE_ROWS - 1].score; }

bool HiscoreTable::load()
{
    unsigned char bytes[HISCORE_FILE_BYTES];
    if (!read_hiscore_file(bytes)) return false;
    decode_hiscore_rows(bytes, entries);
    return true;
}

bool HiscoreTable::save()
{
    if (file_must_stay_) return false;
    unsigned char bytes[HISCORE_FILE_BYTES];
    encode_hiscore_rows(entries, bytes);
    return write_hiscore_file(bytes);
}

void HiscoreTable::insert(const char* name, int score)
{
    last_insert_row = -1;
    if (!qualifies(score)) return;
    HiscoreEntry& last = entries[HISCORE_ROWS - 1];
    ustrzcpy(last.name, HISCORE_NAME_SIZE, name);
    last.score = score;
    const HiscoreEntry inserted = last;
    std::qsort(entries, HISCORE_ROWS, sizeof(HiscoreEntry), compare_rows);
    for (int r = 0; r < HISCORE_ROWS && last_insert_row < 0; r++) {
        if (entries[r].score == score && std::memcmp(entries[r].name, inserted.name, HISCORE_NAME_SIZE) == 0)
            last_insert_row = r;
    }
    save();  // at once, so that a run which never reaches shutdown keeps the score
}

void HiscoreTable::draw(BITMAP* bitmap)
{
    text_mode(-1);
    int y = (SCREEN_H - 200) / 2;
    for (int r = 0, grey = FIRST_GREY; r < HISCORE_ROWS && grey >= LAST_GREY; r++, grey -= GREY_STEP) {
        if (entries[r].score == 0) break;
        draw_row(bitmap, entries[r], y, makecol(grey, grey, grey));
        y += ROW_SPACING;
    }
}

void draw_hiscores(BITMAP* bitmap) { hiscore_table->draw(bitmap); }

void create_hiscore_table() { hiscore_table = new HiscoreTable(); }

void destroy_hiscore_table()
{
    delete hiscore_table;
    hiscore_table = nullptr;
}

}  // namespace vexmoor
