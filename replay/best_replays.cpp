// best_replays.cpp -- the recordings of the high-score table's rows: replays/best-<rank>.vxr is the
// recording "hiscore.dat" names for that row, or absent. The table is the truth: the files are put in
// order from it at start-up and after every name entry, by single renames and whole-file replacements,
// and a recording is removed only once no row names it. A run killed at any moment therefore leaves every
// named recording under a best, parked or last name, and the next start finishes the work.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <string_view>
#include <utility>

#include "base/base.h"
#include "hiscore/hiscore.h"
#include "replay/best_replays.h"
#include "replay/replay.h"
#include "replay/replay_files.h"
#include "replay/replay_format.h"
#include "replay/replay_session.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr char PARKED_PREFIX[] = ".best-";  // replays/.best-<id in 16 hex digits>.vxr
constexpr char RECORDING_SUFFIX[] = ".vxr";
constexpr unsigned FILE_MODE = 0644;

// What the folder holds: the id of each rank's file (0: none), the ranks whose file the system will not
// read, the parked recordings and last.vxr.
struct BestFolder {
    std::uint64_t rank[HISCORE_ROWS + 1] = {};  // by rank, 1..10
    bool unreadable[HISCORE_ROWS + 1] = {};
    std::vector<std::pair<std::uint64_t, std::string>> parked;  // id and path
    std::uint64_t last = 0;
};

bool named(std::uint64_t id, const std::uint64_t (&rows)[HISCORE_ROWS])
{
    for (std::uint64_t row : rows)
        if (row == id) return true;
    return false;
}

// The id of the recording at path: 0 when there is no file; *unreadable when it is there but the system
// will not read it. A file too big to be a recording gets the id of its start, which no row names.
std::uint64_t file_id(const std::string& path, bool* unreadable)
{
    std::vector<std::uint8_t> bytes;
    int error = 0;
    const WholeFile read = read_whole_file(path.c_str(), &bytes, &error);
    *unreadable = read == WholeFile::CANNOT_READ || (read == WholeFile::CANNOT_OPEN && error != ENOENT);
    return read == WholeFile::READ || read == WholeFile::TOO_BIG ? recording_id(bytes) : 0;
}

bool is_parked_name(std::string_view name)
{
    return name.size() > std::string_view(PARKED_PREFIX).size() + std::string_view(RECORDING_SUFFIX).size() &&
           name.starts_with(PARKED_PREFIX) && name.ends_with(RECORDING_SUFFIX);
}

// Parked recordings go by what they hold, whatever their names say.
void find_parked(BestFolder* folder)
{
    DIR* dir = opendir(REPLAY_FOLDER);
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        if (!is_parked_name(entry->d_name)) continue;
        const std::string path = std::string(REPLAY_FOLDER) + "/" + entry->d_name;
        bool unreadable = false;
        const std::uint64_t id = file_id(path, &unreadable);
        if (id != 0) folder->parked.emplace_back(id, path);
    }
    closedir(dir);
}

BestFolder look_at_folder()
{
    BestFolder folder;
    for (int rank = 1; rank <= HISCORE_ROWS; rank++)
        folder.rank[rank] = file_id(best_replay_path(rank), &folder.unreadable[rank]);
    bool unreadable = false;
    folder.last = file_id(last_replay_path(), &unreadable);
    find_parked(&folder);
    return folder;
}

const std::string* parked_path(const BestFolder& folder, std::uint64_t id)
{
    for (const auto& [parked_id, path] : folder.parked)
        if (parked_id == id) return &path;
    return nullptr;
}

bool copy_recording(const std::string& from, const std::string& to)
{
    std::vector<std::uint8_t> bytes;
    int error = 0;
    return read_whole_file(from.c_str(), &bytes, &error) == WholeFile::READ &&
           best_replay_calls.replace(to.c_str(), bytes.data(), bytes.size(), FILE_MODE);
}

// Every rank whose file is not its row's recording is emptied: a recording some row still names is parked
// (unless a parked copy of it is there already), any other is removed.
void vacate_ranks(BestFolder* folder, const std::uint64_t (&rows)[HISCORE_ROWS],
                  const std::uint64_t (&keep)[HISCORE_ROWS])
{
    for (int rank = 1; rank <= HISCORE_ROWS; rank++) {
        const std::uint64_t id = folder->rank[rank];
        if (id == 0 || id == rows[rank - 1]) continue;
        const std::string path = best_replay_path(rank);
        const bool still_named = named(id, rows) || named(id, keep);
        if (still_named && !parked_path(*folder, id)) {
            const std::string parked = parked_replay_path(id);
            if (best_replay_calls.rename(path.c_str(), parked.c_str()) != 0) continue;
            folder->parked.emplace_back(id, parked);
        } else if (best_replay_calls.remove(path.c_str()) != 0) {
            continue;
        }
        folder->rank[rank] = 0;
    }
}

// How many ranks after `rank` still wait for recording id.
int later_ranks_waiting(const BestFolder& folder, const std::uint64_t (&rows)[HISCORE_ROWS], int rank,
                        std::uint64_t id)
{
    int waiting = 0;
    for (int later = rank + 1; later <= HISCORE_ROWS; later++)
        waiting += rows[later - 1] == id && folder.rank[later] != id;
    return waiting;
}

// Puts recording id at rank: the parked file is moved there (copied while a later rank needs it too);
// without one, a copy of another rank's or of last.vxr.
bool fill_rank(BestFolder* folder, const std::uint64_t (&rows)[HISCORE_ROWS], int rank, std::uint64_t id)
{
    const std::string path = best_replay_path(rank);
    if (const std::string* parked = parked_path(*folder, id)) {
        if (later_ranks_waiting(*folder, rows, rank, id) > 0) return copy_recording(*parked, path);
        if (best_replay_calls.rename(parked->c_str(), path.c_str()) != 0) return false;
        std::erase_if(folder->parked, [id](const auto& p) { return p.first == id; });
        return true;
    }
    for (int other = 1; other <= HISCORE_ROWS; other++)
        if (other != rank && folder->rank[other] == id) return copy_recording(best_replay_path(other), path);
    return folder->last == id && copy_recording(last_replay_path(), path);
}

void fill_ranks(BestFolder* folder, const std::uint64_t (&rows)[HISCORE_ROWS])
{
    for (int rank = 1; rank <= HISCORE_ROWS; rank++) {
        const std::uint64_t id = rows[rank - 1];
        if (id == 0 || folder->rank[rank] != 0 || folder->unreadable[rank]) continue;
        if (fill_rank(folder, rows, rank, id)) folder->rank[rank] = id;
    }
}

void remove_unnamed_parked(const BestFolder& folder, const std::uint64_t (&rows)[HISCORE_ROWS],
                           const std::uint64_t (&keep)[HISCORE_ROWS])
{
    for (const auto& [id, path] : folder.parked)
        if (!named(id, rows) && !named(id, keep)) best_replay_calls.remove(path.c_str());
}

bool folder_exists(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool system_replace(const char* path, const void* data, std::size_t size, unsigned mode)
{
    return replace_file(path, data, size, mode);
}

}  // namespace

const BestReplayCalls SYSTEM_BEST_REPLAY_CALLS = {std::rename, std::remove, system_replace};
BestReplayCalls best_replay_calls = SYSTEM_BEST_REPLAY_CALLS;

std::uint64_t recording_id(const std::vector<std::uint8_t>& bytes)
{
    const std::uint64_t id = hash_bytes(HASH_START, bytes.data(), bytes.size());
    return id != 0 ? id : 1;
}

std::string parked_replay_path(std::uint64_t id)
{
    char name[sizeof PARKED_PREFIX + 16 + sizeof RECORDING_SUFFIX];
    std::snprintf(name, sizeof name, "%s%016" PRIx64 "%s", PARKED_PREFIX, id, RECORDING_SUFFIX);
    return std::string(REPLAY_FOLDER) + "/" + name;
}

bool park_best_replay(const std::vector<std::uint8_t>& bytes)
{
    const std::string path = parked_replay_path(recording_id(bytes));
    return best_replay_calls.replace(path.c_str(), bytes.data(), bytes.size(), FILE_MODE);
}

void arrange_best_replays(const std::uint64_t (&rows)[HISCORE_ROWS], const std::uint64_t (&keep)[HISCORE_ROWS])
{
    if (!folder_exists(REPLAY_FOLDER)) return;
    BestFolder folder = look_at_folder();
    vacate_ranks(&folder, rows, keep);
    fill_ranks(&folder, rows);
    remove_unnamed_parked(folder, rows, keep);
}

void find_best_replays_by_score(const std::int32_t (&scores)[HISCORE_ROWS], std::uint64_t (&ids)[HISCORE_ROWS])
{
    struct Candidate {
        std::uint64_t id = 0;  // 0: no recording at this rank
        std::int32_t score = 0;
    } candidates[HISCORE_ROWS + 1];
    for (int rank = 1; rank <= HISCORE_ROWS; rank++) {
        std::vector<std::uint8_t> bytes;
        int error = 0;
        Recording recording;
        std::string why;
        if (read_whole_file(best_replay_path(rank).c_str(), &bytes, &error) != WholeFile::READ ||
            !decode_recording(bytes.data(), bytes.size(), &recording, &why))
            continue;
        candidates[rank] = {recording_id(bytes), recording.header.score};
    }
    auto take = [&](int row, int rank) {
        if (candidates[rank].id == 0 || candidates[rank].score != scores[row]) return false;
        ids[row] = candidates[rank].id;
        candidates[rank].id = 0;
        return true;
    };
    for (int row = 0; row < HISCORE_ROWS; row++) {
        ids[row] = 0;
        if (scores[row] != 0) take(row, row + 1);
    }
    for (int row = 0; row < HISCORE_ROWS; row++)
        for (int rank = 1; rank <= HISCORE_ROWS && ids[row] == 0 && scores[row] != 0; rank++) take(row, rank);
}

int set_aside_best_replays(const std::string& name)
{
    const std::string aside = std::string(REPLAY_FOLDER) + "/" + name;
    const BestFolder folder = look_at_folder();
    int moved = 0;
    bool failed = false;
    auto move = [&](const std::string& path) {
        const std::string to = aside + path.substr(sizeof REPLAY_FOLDER - 1);  // the same name in the new folder
        if (make_folders(aside.c_str(), 0755) && best_replay_calls.rename(path.c_str(), to.c_str()) == 0)
            moved++;
        else
            failed = true;
    };
    for (int rank = 1; rank <= HISCORE_ROWS; rank++)
        if (folder.rank[rank] != 0 || folder.unreadable[rank]) move(best_replay_path(rank));
    for (const auto& [id, path] : folder.parked) move(path);
    return failed ? -1 : moved;
}

// ---- What the game asks ----

void replay_table_row(int row)
{
    const bool recorded = replay_session.mode == ReplayMode::RECORDING && replay_session.file_ready;
    if (replay_session.mode == ReplayMode::RECORDING) replay_session.mode = ReplayMode::OFF;
    if (row < 0) return;
    const HiscoreRecordings rows = hiscore_recordings();
    if (!rows.followed) return;  // the table is not saved in this run: nothing may follow it
    if (recorded) {
        // Parked first: a table save that failed still names it in the table, for a later save to place.
        make_folders(REPLAY_FOLDER, 0755);
        if (!park_best_replay(replay_session.file))
            std::fprintf(stderr, "The replay of table row %d could not be written.\n", row + 1);
    }
    arrange_best_replays(rows.in_file, rows.in_table);  // the rows below moved down, recorded or not
}

void replay_follow_table()
{
    HiscoreRecordings rows = hiscore_recordings();
    if (!rows.followed || !folder_exists(REPLAY_FOLDER)) return;
    if (!rows.set_aside_as.empty()) {
        const int moved = set_aside_best_replays(rows.set_aside_as);
        if (moved != 0)
            std::fprintf(stderr, "The recordings of its rows %s %s/%s/\n",
                         moved > 0 ? "were kept in" : "could not all be moved to", REPLAY_FOLDER,
                         rows.set_aside_as.c_str());
        if (moved < 0) return;  // left where they are rather than removed
    }
    if (!rows.known) {
        std::uint64_t found[HISCORE_ROWS];
        find_best_replays_by_score(rows.scores, found);
        hiscore_adopt_recordings(found);
        rows = hiscore_recordings();
    }
    arrange_best_replays(rows.in_file, rows.in_table);
}

}  // namespace vexmoor
