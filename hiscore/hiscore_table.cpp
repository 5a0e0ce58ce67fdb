// hiscore_table.cpp -- the ten best scores and their recordings: loaded at start-up, saved whenever a
// score enters and at shutdown, drawn in fading greys on the title screen.
// Built on the Allegro 4 game library.
#include "hiscore/hiscore_table.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/base.h"
#include "hiscore/hiscore.h"
#include "hiscore/hiscore_file.h"
#include "shell/shell.h"

namespace vexmoor {

HiscoreTable* hiscore_table = nullptr;

namespace {

static_assert(sizeof(HiscoreEntry) == HISCORE_ROW_BYTES);

constexpr int ROW_SPACING = 20;  // pixels from one row to the next
constexpr int FIRST_GREY = 255;
constexpr int GREY_STEP = 20;
constexpr int LAST_GREY = 75;  // the tenth row; the list never goes darker

// Name right-aligned 8 pixels left of an 8-character score column that ends at the screen's right edge.
void draw_row(BITMAP* bitmap, const HiscoreEntry& row, int y, int colour, DirtyRecorder record)
{
    textout_right_ex(bitmap, font, row.name, SCREEN_W - 72, y, colour, text_background());
    textprintf_ex(bitmap, font, SCREEN_W - 64, y, colour, text_background(), "%8d", static_cast<int>(row.score));
    const int name_length = text_length(font, row.name);
    record(SCREEN_W - 76 - name_length, y, name_length + 80, 8);
}

}  // namespace

HiscoreTable::HiscoreTable()
    : entries{}, recordings{}, dialog_player(nullptr), name_buffer{}, pending_score(-1), file_must_stay_(false)
{
    const HiscoreReadResult read = read_file();
    if (read.outcome == HiscoreRead::LOADED) return;
    clear_rows();
    if (read.outcome == HiscoreRead::DAMAGED) keep_damaged_file();
    if (read.outcome == HiscoreRead::REFUSED) leave_refused_file(read.error);
}

HiscoreTable::~HiscoreTable()
{
    close_entry_dialog();
    save();
}

void HiscoreTable::clear_rows()
{
    std::memset(entries, 0, sizeof entries);
    std::memset(recordings, 0, sizeof recordings);
}

namespace {

std::string working_folder()
{
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? folder : ".";
}

}  // namespace

// A file whose contents did not load (another copy's password, or damage) holds someone's scores: it is
// moved aside before anything can be saved over it. One that is gone by now was moved by another copy of
// the game started at the same time: it is a missing file, which says nothing.
void HiscoreTable::keep_damaged_file()
{
    const std::string folder = working_folder();
    const int failure = set_aside_damaged_hiscore_file(&set_aside_as_);
    if (failure == ENOENT) return;
    if (failure == 0) {
        std::fprintf(stderr,
                     "%s could not be read (damaged, or written under another password); it was kept as %s/%s "
                     "and the high-score table starts empty\n",
                     HISCORE_FILE_NAME, folder.c_str(), set_aside_as_.c_str());
        return;
    }
    std::fprintf(stderr,
                 "%s could not be read (damaged, or written under another password) and could not be moved "
                 "aside (%s); it is left in place in %s and no scores are saved over it in this run\n",
                 HISCORE_FILE_NAME, std::strerror(failure), folder.c_str());
    file_must_stay_ = true;
}

// A file the system would not read may be whole (a shared folder's permissions, a passing disk error): it
// stays as it is, and no save may replace it while its scores are unknown.
void HiscoreTable::leave_refused_file(int error)
{
    std::fprintf(stderr,
                 "%s could not be read (%s); it is left in place in %s, the high-score table starts empty and "
                 "no scores are saved over it in this run\n",
                 HISCORE_FILE_NAME, std::strerror(error), working_folder().c_str());
    file_must_stay_ = true;
}

bool HiscoreTable::qualifies(int score) const { return score > entries[HISCORE_ROWS - 1].score; }

HiscoreReadResult HiscoreTable::read_file()
{
    unsigned char bytes[HISCORE_FILE_BYTES];
    const HiscoreReadResult read = read_hiscore_file(bytes);
    if (read.outcome != HiscoreRead::LOADED) return read;
    decode_hiscore_rows(bytes, entries);
    recordings_known_ = decode_hiscore_recordings(bytes + HISCORE_ROWS_BYTES, read.size - HISCORE_ROWS_BYTES, recordings);
    std::memcpy(saved_recordings_, recordings, sizeof recordings);
    return read;
}

bool HiscoreTable::load() { return read_file().outcome == HiscoreRead::LOADED; }

bool HiscoreTable::save()
{
    if (file_must_stay_) return false;
    unsigned char bytes[HISCORE_FILE_BYTES];
    encode_hiscore_rows(entries, bytes);
    encode_hiscore_recordings(recordings, bytes + HISCORE_ROWS_BYTES);
    if (!write_hiscore_file(bytes)) return false;
    std::memcpy(saved_recordings_, recordings, sizeof recordings);
    return true;
}

int HiscoreTable::sort_rows(int followed)
{
    int order[HISCORE_ROWS];
    for (int r = 0; r < HISCORE_ROWS; r++) order[r] = r;
    std::stable_sort(order, order + HISCORE_ROWS, [this](int a, int b) { return entries[a].score > entries[b].score; });
    HiscoreEntry sorted_entries[HISCORE_ROWS];
    std::uint64_t sorted_recordings[HISCORE_ROWS];
    int moved_to = followed;
    for (int r = 0; r < HISCORE_ROWS; r++) {
        sorted_entries[r] = entries[order[r]];
        sorted_recordings[r] = recordings[order[r]];
        if (order[r] == followed) moved_to = r;
    }
    std::memcpy(entries, sorted_entries, sizeof entries);
    std::memcpy(recordings, sorted_recordings, sizeof recordings);
    return moved_to;
}

void HiscoreTable::insert(const char* name, int score, std::uint64_t recording)
{
    last_insert_row = -1;
    if (!qualifies(score)) return;
    int row = HISCORE_ROWS - 1;  // row 9 drops out; the new row rises above every lower one
    while (row > 0 && entries[row - 1].score < score) row--;
    std::copy_backward(entries + row, entries + HISCORE_ROWS - 1, entries + HISCORE_ROWS);
    std::copy_backward(recordings + row, recordings + HISCORE_ROWS - 1, recordings + HISCORE_ROWS);
    HiscoreEntry& entry = entries[row];
    std::memset(entry.name, 0, sizeof entry.name);
    ustrzcpy(entry.name, HISCORE_NAME_SIZE, name);
    entry.score = score;
    recordings[row] = recording;
    last_insert_row = sort_rows(row);
    save();  // at once, so that a run which never reaches shutdown keeps the score
}

HiscoreRecordings HiscoreTable::recordings_state() const
{
    HiscoreRecordings state{};
    state.followed = !file_must_stay_;
    state.known = recordings_known_;
    for (int r = 0; r < HISCORE_ROWS; r++) state.scores[r] = entries[r].score;
    std::memcpy(state.in_file, saved_recordings_, sizeof state.in_file);
    std::memcpy(state.in_table, recordings, sizeof state.in_table);
    state.set_aside_as = set_aside_as_;
    return state;
}

void HiscoreTable::adopt_recordings(const std::uint64_t (&found)[HISCORE_ROWS])
{
    std::memcpy(recordings, found, sizeof recordings);
    std::memcpy(saved_recordings_, found, sizeof saved_recordings_);
    recordings_known_ = true;
}

void HiscoreTable::draw(BITMAP* bitmap, DirtyRecorder record)
{
    text_mode(-1);
    int y = (SCREEN_H - 200) / 2;
    for (int r = 0, grey = FIRST_GREY; r < HISCORE_ROWS && grey >= LAST_GREY; r++, grey -= GREY_STEP) {
        if (entries[r].score == 0) break;
        draw_row(bitmap, entries[r], y, makecol(grey, grey, grey), record);
        y += ROW_SPACING;
    }
}

void draw_hiscores(BITMAP* bitmap, DirtyRecorder record) { hiscore_table->draw(bitmap, record); }

void create_hiscore_table() { hiscore_table = new HiscoreTable(); }

HiscoreRecordings hiscore_recordings() { return hiscore_table ? hiscore_table->recordings_state() : HiscoreRecordings{}; }

void hiscore_adopt_recordings(const std::uint64_t (&recordings)[HISCORE_ROWS])
{
    hiscore_table->adopt_recordings(recordings);
}

void destroy_hiscore_table()
{
    delete hiscore_table;
    hiscore_table = nullptr;
}

}  // namespace vexmoor
