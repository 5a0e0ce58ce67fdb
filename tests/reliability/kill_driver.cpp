// kill_driver.cpp -- drives the game's own high-score save path, with each game's recording, for the kill,
// full-disk and read-only checks of "hiscore.dat" and replays/best-<rank>.vxr, in the current folder:
//   seed        starts as the game does and enters ten recorded games "K1".."K10" with scores 1..10
//   insert [N]  starts as the game does, then plays N recorded games (default: without end), each scoring
//               one above the current best and named "K<score>", and enters each as the game does (the
//               table saved, the recording kept beside it), printing "saved <score>" after each
//   check       starts as the next start would and prints "top <score>" when the file holds ten rows
//               "K<s>", s = top down to top - 9, best first, each with its recording as best-<rank>.vxr;
//               "damaged ..." and exit 1 otherwise
//   recordings  reads the file without changing anything and prints "recordings follow the table" when
//               every row that names a recording has it as best-<rank>.vxr and no best file is another's;
//               "damaged ..." and exit 1 otherwise
//   missing     exit 0 when there is no readable "hiscore.dat"
#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/game.h"
#include "hiscore/hiscore.h"
#include "hiscore/hiscore_file.h"
#include "hiscore/hiscore_table.h"
#include "replay/best_replays.h"
#include "replay/replay.h"
#include "replay/replay_files.h"
#include "replay/replay_format.h"
#include "replay/replay_session.h"

namespace {

using vexmoor::HISCORE_ROWS;

constexpr int SCREEN_SIDE_W = 640;  // the recordings' screen size (this program has no screen)
constexpr int SCREEN_SIDE_H = 480;

std::string row_name(int score) { return "K" + std::to_string(score); }

// The start of the game: the table loaded, the recordings put in order from it. The table is never
// destroyed: its destructor saves, and a check must not write the table.
void start_as_the_game_does()
{
    vexmoor::create_hiscore_table();
    vexmoor::replay_follow_table();
}

// A game recorded as the game loop records it (a few ticks, ending with score), then named and entered:
// the table saved at once, the recording kept beside the row it took.
void play_and_enter(int score)
{
    vexmoor::replay_record_games(true);
    vexmoor::replay_start_game(vexmoor::NOT_DAILY);
    vexmoor::replay_session.recording.header.screen_w = SCREEN_SIDE_W;
    vexmoor::replay_session.recording.header.screen_h = SCREEN_SIDE_H;
    vexmoor::replay_opening_done();
    vexmoor::game.score = score;
    for (int tick = 0; tick < 1 + score % 50; tick++) vexmoor::replay_end_tick(vexmoor::world_state_hash);
    vexmoor::replay_play_done(false, score, vexmoor::world_state_hash());
    vexmoor::hiscore_table->insert(row_name(score).c_str(), score, vexmoor::replay_game_recording());
    vexmoor::replay_table_row(vexmoor::hiscore_table->last_insert_row);
}

int seed()
{
    start_as_the_game_does();
    for (int score = 1; score <= HISCORE_ROWS; score++) play_and_enter(score);
    return vexmoor::hiscore_table->last_insert_row == 0 ? 0 : 1;
}

int insert(long count)
{
    start_as_the_game_does();
    for (long i = 0; count < 0 || i < count; i++) {
        const int score = vexmoor::hiscore_table->entries[0].score + 1;
        play_and_enter(score);
        std::printf("saved %d\n", score);
        std::fflush(stdout);
    }
    return 0;
}

// Why best-<row + 1>.vxr is not the recording the row names, or an empty text when it is. A row naming
// none has no file; a row naming one has it there (a recording is never lost), of the row's score.
struct Rows {
    vexmoor::HiscoreEntry entries[HISCORE_ROWS];
    std::uint64_t recordings[HISCORE_ROWS];
};

std::string recording_fault(const Rows& table, int row)
{
    const std::string path = vexmoor::best_replay_path(row + 1);
    std::vector<std::uint8_t> bytes;
    int error = 0;
    const bool there = vexmoor::read_whole_file(path.c_str(), &bytes, &error) == vexmoor::WholeFile::READ;
    if (table.recordings[row] == 0) return there ? path + " is there, but row " + std::to_string(row) + " has none" : "";
    if (!there) return path + " is missing: the recording of row " + std::to_string(row) + " is lost";
    if (vexmoor::recording_id(bytes) != table.recordings[row]) return path + " is another row's recording";
    vexmoor::Recording recording;
    std::string why;
    if (!vexmoor::decode_recording(bytes.data(), bytes.size(), &recording, &why)) return path + " " + why;
    if (recording.header.score != table.entries[row].score) return path + " records another score";
    return "";
}

// Every row's recording where it belongs; parked recordings are gone once a start has put them in order.
bool recordings_follow(const Rows& table, bool after_a_start)
{
    for (int r = 0; r < HISCORE_ROWS; r++) {
        const std::string fault = recording_fault(table, r);
        if (fault.empty()) continue;
        std::printf("damaged: %s\n", fault.c_str());
        return false;
    }
    for (int r = 0; r < HISCORE_ROWS && after_a_start; r++) {
        struct stat status;
        if (table.recordings[r] == 0 || stat(vexmoor::parked_replay_path(table.recordings[r]).c_str(), &status) != 0)
            continue;
        std::printf("damaged: the recording of row %d is still parked after a start\n", r);
        return false;
    }
    return true;
}

// The rows and recordings of "hiscore.dat", read without changing anything; false when it does not load.
bool read_rows(Rows* rows)
{
    unsigned char bytes[vexmoor::HISCORE_FILE_BYTES];
    const vexmoor::HiscoreReadResult read = vexmoor::read_hiscore_file(bytes);
    if (read.outcome != vexmoor::HiscoreRead::LOADED) {
        std::printf("damaged: hiscore.dat does not load\n");
        return false;
    }
    vexmoor::decode_hiscore_rows(bytes, rows->entries);
    vexmoor::decode_hiscore_recordings(bytes + vexmoor::HISCORE_ROWS_BYTES, read.size - vexmoor::HISCORE_ROWS_BYTES,
                                       rows->recordings);
    return true;
}

int check()
{
    start_as_the_game_does();
    Rows table;
    if (!read_rows(&table)) return 1;
    const int top = table.entries[0].score;
    for (int r = 0; r < HISCORE_ROWS; r++) {
        const vexmoor::HiscoreEntry& row = table.entries[r];
        if (row.score != top - r || row_name(row.score) != row.name) {
            std::printf("damaged: row %d is \"%s\" %d under top %d\n", r, row.name, static_cast<int>(row.score), top);
            return 1;
        }
        if (table.recordings[r] == 0) {
            std::printf("damaged: row %d names no recording\n", r);
            return 1;
        }
    }
    if (!recordings_follow(table, true)) return 1;
    std::printf("top %d\n", top);
    return 0;
}

int recordings()
{
    Rows table;
    if (!read_rows(&table) || !recordings_follow(table, false)) return 1;
    std::printf("recordings follow the table\n");
    return 0;
}

int missing()
{
    unsigned char bytes[vexmoor::HISCORE_FILE_BYTES];
    return vexmoor::read_hiscore_file(bytes).outcome == vexmoor::HiscoreRead::LOADED ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) return 2;
    const std::string mode = argc > 1 ? argv[1] : "";
    int code = 2;
    if (mode == "seed") code = seed();
    if (mode == "insert") code = insert(argc > 2 ? std::atol(argv[2]) : -1);
    if (mode == "check") code = check();
    if (mode == "recordings") code = recordings();
    if (mode == "missing") code = missing();
    std::fflush(stdout);
    _exit(code);  // no shutdown save: the file is left exactly as the run made it
}
