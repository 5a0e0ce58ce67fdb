// test_best_replays.cpp -- the recordings of the high-score rows: replays/best-<rank>.vxr follow the rows
// of "hiscore.dat" as games enter the table, after saves that fail, after a kill at any moment of the end
// of a game or of the start-up after it, from tables of the earlier file layout, and beside tables that
// were moved aside or could not be read; and putting a folder in order from any state it was left in.
// Built on GoogleTest.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/base.h"
#include "game/game.h"
#include "hiscore/hiscore_file.h"
#include "hiscore/hiscore_table.h"
#include "replay/best_replays.h"
#include "replay/replay_files.h"
#include "replay/replay_session.h"
#include "tests/hiscore/hiscore_test_support.h"

namespace vexmoor::test {
namespace {

namespace fs = std::filesystem;
using Recorded = std::vector<std::uint8_t>;

Recorded file_bytes(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    int error = 0;
    return read_whole_file(path.c_str(), &bytes, &error) == WholeFile::READ ? bytes : Recorded{};
}

void write_bytes(const std::string& path, const Recorded& bytes)
{
    ASSERT_TRUE(replace_file(path.c_str(), bytes.data(), bytes.size(), 0644)) << path;
}

int parked_files()
{
    int parked = 0;
    for (const auto& entry : fs::directory_iterator(REPLAY_FOLDER))
        parked += entry.path().filename().string().starts_with(".best-");
    return parked;
}

// ---- Stopping a run as a kill would, before its n-th change to the recordings ----

constexpr int KILLED = 77;  // the exit code of a child stopped before a change
constexpr int FINISHED = 0;
int changes_before_kill = -1;  // -1: never

void die_when_due()
{
    if (changes_before_kill == 0) _exit(KILLED);
    if (changes_before_kill > 0) changes_before_kill--;
}
int dying_rename(const char* from, const char* to)
{
    die_when_due();
    return SYSTEM_BEST_REPLAY_CALLS.rename(from, to);
}
int dying_remove(const char* path)
{
    die_when_due();
    return SYSTEM_BEST_REPLAY_CALLS.remove(path);
}
bool dying_replace(const char* path, const void* data, std::size_t size, unsigned mode)
{
    die_when_due();
    return SYSTEM_BEST_REPLAY_CALLS.replace(path, data, size, mode);
}

// Runs work in a child process killed before its n-th change to the recordings (or never, for -1); true
// when it was killed, false when it got to the end first.
template <typename Work>
bool run_killed_after(int changes, Work work)
{
    const pid_t child = fork();
    if (child == 0) {
        changes_before_kill = changes;
        best_replay_calls = {dying_rename, dying_remove, dying_replace};
        work();
        _exit(FINISHED);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == KILLED || WEXITSTATUS(status) == FINISHED))
        << "the run crashed: status " << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == KILLED;
}

class BestReplaysTest : public HiscoreFolderTest {
protected:
    void SetUp() override
    {
        HiscoreFolderTest::SetUp();
        previous_table_ = hiscore_table;
        hiscore_table = new HiscoreTable();
        replay_session = ReplaySession{};
        best_replay_calls = SYSTEM_BEST_REPLAY_CALLS;
    }
    void TearDown() override
    {
        delete hiscore_table;
        hiscore_table = previous_table_;
        replay_session = ReplaySession{};
        best_replay_calls = SYSTEM_BEST_REPLAY_CALLS;
        HiscoreFolderTest::TearDown();
    }

    // A game recorded as the game loop records one: `ticks` ticks, ending with `score`; last.vxr is written.
    static Recorded record_game(int score, int ticks)
    {
        replay_session.record_games = true;
        set_rand_state(static_cast<std::uint32_t>(score * 31 + ticks));
        replay_start_game(NOT_DAILY);
        replay_opening_done();
        game.score = score;
        for (int t = 0; t < ticks; t++) replay_end_tick(world_state_hash);
        replay_play_done(false, game.score, world_state_hash());
        return replay_session.file;
    }

    // What the game does once the name is entered: the score goes into the table with the game's recording,
    // then the recording follows the row it took.
    static void enter_recorded_game(const char* name)
    {
        hiscore_table->insert(name, game.score, replay_game_recording());
        replay_table_row(hiscore_table->last_insert_row);
    }

    // Plays, names and keeps a game; its recording under name in recordings_.
    void enter(const char* name, int score, int ticks)
    {
        recordings_[name] = record_game(score, ticks);
        enter_recorded_game(name);
    }
    // A game entered while recording was off: its row has no recording.
    static void enter_unrecorded(const char* name, int score)
    {
        replay_session.mode = ReplayMode::OFF;
        hiscore_table->insert(name, score, replay_game_recording());
        replay_table_row(hiscore_table->last_insert_row);
    }

    // Ten recorded rows: "G1000", "G900", ... "G100".
    void enter_ten_games()
    {
        for (int score = 1000; score >= 100; score -= 100) enter(("G" + std::to_string(score)).c_str(), score, score / 10);
    }

    // The shutdown: the table saved and freed.
    static void shut_down()
    {
        delete hiscore_table;
        hiscore_table = nullptr;
    }
    // A start: the table read, and the recordings put in order from it.
    static void start()
    {
        hiscore_table = new HiscoreTable();
        replay_follow_table();
    }
    static void start_again()
    {
        shut_down();
        start();
    }

    // Every best-<rank>.vxr is the recording the table names for that row, and is there whenever the
    // table names one: the recording of the game entered under the row's name when it was recorded.
    void expect_recordings_follow_rows(const std::string& when)
    {
        for (int r = 0; r < HISCORE_ROWS; r++) {
            const HiscoreEntry& row = hiscore_table->entries[r];
            const std::string path = best_replay_path(r + 1);
            const auto recorded = recordings_.find(row.name);
            if (recorded == recordings_.end() || row.score == 0) {
                EXPECT_FALSE(fs::exists(path)) << when << ": row " << r << " (" << row.name << ") has no recording";
                EXPECT_EQ(hiscore_table->recordings[r], 0u) << when << ": row " << r;
                continue;
            }
            EXPECT_EQ(hiscore_table->recordings[r], recording_id(recorded->second)) << when << ": row " << r;
            EXPECT_EQ(file_bytes(path), recorded->second) << when << ": " << path << " is not " << row.name << "'s";
        }
    }

    std::map<std::string, Recorded> recordings_;  // by the name entered with the game

private:
    HiscoreTable* previous_table_ = nullptr;
};

TEST_F(BestReplaysTest, RecordingsMoveWithTheirRowsAndARowWithoutOneLeavesNone)
{
    enter_ten_games();
    expect_recordings_follow_rows("ten games");
    const Recorded tenth = recordings_["G100"];

    enter("Third", 850, 33);  // rows 2.. move one down, the tenth drops out
    EXPECT_EQ(hiscore_table->last_insert_row, 2);
    expect_recordings_follow_rows("a new third row");
    EXPECT_STREQ(hiscore_table->entries[9].name, "G200");
    for (int rank = 1; rank <= HISCORE_ROWS; rank++)
        EXPECT_NE(file_bytes(best_replay_path(rank)), tenth) << "the tenth's recording stays at rank " << rank;

    enter_unrecorded("Silent", 650);  // row 5 without a recording
    EXPECT_FALSE(fs::exists(best_replay_path(6)));
    enter("First", 5000, 44);
    EXPECT_FALSE(fs::exists(best_replay_path(7))) << "the row without a recording moved to rank 7";
    expect_recordings_follow_rows("after a new first row");
    EXPECT_EQ(parked_files(), 0);

    start_again();
    expect_recordings_follow_rows("at the next start");
    EXPECT_EQ(file_bytes(last_replay_path()), recordings_["First"]) << "last.vxr is the last game";
}

// ---- Saves that fail ----

TEST_F(BestReplaysTest, AfterAFailedSaveTheRecordingsFollowTheFileAndALaterSavePlacesTheNewOne)
{
    for (const bool later_save_succeeds : {false, true}) {
        SCOPED_TRACE(later_save_succeeds ? "a later save succeeds" : "no later save succeeds");
        shut_down();
        fs::remove_all(REPLAY_FOLDER);
        fs::remove(HISCORE_FILE_NAME);
        start();
        recordings_.clear();
        enter_ten_games();

        fs::create_directory(hiscore_temp_name());  // the save's temporary file cannot be made
        enter("Blocked", 850, 21);
        EXPECT_EQ(hiscore_table->last_insert_row, 2) << "the table in memory takes the row";
        {
            HiscoreTable file;  // what "hiscore.dat" holds: the old rows, which the recordings follow
            for (int r = 0; r < HISCORE_ROWS; r++)
                EXPECT_EQ(file_bytes(best_replay_path(r + 1)), recordings_[file.entries[r].name]) << "rank " << r + 1;
        }
        EXPECT_TRUE(fs::exists(parked_replay_path(recording_id(recordings_["Blocked"]))))
            << "kept for a later save of the row";

        if (later_save_succeeds) fs::remove(hiscore_temp_name());
        start_again();  // the shutdown saves, then the next start
        fs::remove(hiscore_temp_name());
        EXPECT_EQ(std::string(hiscore_table->entries[2].name), later_save_succeeds ? "Blocked" : "G800");
        expect_recordings_follow_rows("at the next start");
        EXPECT_EQ(parked_files(), 0);
    }
}

// ---- Kills ----

struct KillCase {
    const char* what;
    int score;       // the new game's score, against rows 1000, 900, ... 100 (one of them unrecorded)
    int unrecorded;  // the score of the row entered without a recording, 0 for none
    bool kill_the_next_start_too;
};
void PrintTo(const KillCase& c, std::ostream* out) { *out << c.what; }

const KillCase KILL_CASES[] = {
    {"entering the middle", 750, 0, true},
    {"entering the top", 5000, 0, false},
    {"entering the last row", 150, 0, false},
    {"tied, beside a row without a recording", 600, 800, false},
};

class BestReplaysKillTest : public BestReplaysTest, public testing::WithParamInterface<KillCase> {
protected:
    // The table of ten rows, saved and read back; the folder is then copied aside to start every run from.
    void prepare()
    {
        const KillCase& c = GetParam();
        for (int score = 1000; score >= 100; score -= 100) {
            const std::string name = "G" + std::to_string(score);
            if (score == c.unrecorded)
                enter_unrecorded(name.c_str(), score);
            else
                enter(name.c_str(), score, score / 10);
        }
        start_again();
        shut_down();
        home_ = fs::current_path();
        fs::create_directory("before");
        fs::copy(HISCORE_FILE_NAME, "before");
        fs::copy(REPLAY_FOLDER, fs::path("before") / REPLAY_FOLDER);
    }

    // A fresh copy of the folder `from` (under the test's own folder) to work in.
    void begin_run(const std::string& name, const std::string& from = "before")
    {
        fs::current_path(home_);
        fs::copy(from, name, fs::copy_options::recursive);
        fs::current_path(name);
    }

    // The end of the new game in a run of its own: recorded (last.vxr written), entered, its recording kept.
    static void end_of_the_game(bool stop_before_the_save)
    {
        hiscore_table = new HiscoreTable();
        record_game(GetParam().score, 57);
        if (stop_before_the_save) _exit(KILLED);
        enter_recorded_game("New");
    }

    // The next start, and the checks: the recordings follow the rows of the old table or the new one.
    void check_next_start(const std::string& when)
    {
        start();  // the killed run's table went with its process, unsaved
        recordings_["New"] = file_bytes(last_replay_path());  // the new game's, written before its entry
        expect_recordings_follow_rows(when);
        EXPECT_EQ(parked_files(), 0) << when;
        fs::create_directory(hiscore_temp_name());  // the run is thrown away: no disk sync for its last save
        shut_down();
    }

    // The run in the current folder was killed; its next start is killed too, before each of its changes in
    // turn, and yet another start must then finish the work.
    void check_killed_starts(const std::string& run)
    {
        const std::string killed = run + "-killed";
        fs::current_path(home_);
        fs::copy(run, killed, fs::copy_options::recursive);
        for (int changes = 0;; changes++) {
            const std::string start_run = killed + "-start-" + std::to_string(changes);
            begin_run(start_run, killed);
            const bool start_killed = run_killed_after(changes, [] {
                hiscore_table = new HiscoreTable();
                replay_follow_table();
            });
            check_next_start(run + ", then its next start killed before change " + std::to_string(changes));
            if (!start_killed) break;
        }
    }

    fs::path home_;
};

// Killed before the table's save, or after it before any one of the changes to the recordings that follow:
// at the next start every best-<rank>.vxr is its row's recording, none of a row still in the table lost.
TEST_P(BestReplaysKillTest, AtTheNextStartEveryRecordingFollowsItsRow)
{
    prepare();
    begin_run("killed-before-the-save");
    EXPECT_TRUE(run_killed_after(-1, [] { end_of_the_game(true); }));
    check_next_start("killed before the save");

    int kills = 0;
    for (int changes = 0;; changes++) {
        const std::string run = "killed-before-change-" + std::to_string(changes);
        begin_run(run);
        const bool killed = run_killed_after(changes, [] { end_of_the_game(false); });
        if (killed && GetParam().kill_the_next_start_too) check_killed_starts(run);
        check_next_start(run);
        if (!killed) break;
        kills++;
    }
    EXPECT_GE(kills, 3) << "the end of a game that enters the table changes the recordings several times";
    fs::current_path(home_);
}

INSTANTIATE_TEST_SUITE_P(Games, BestReplaysKillTest, testing::ValuesIn(KILL_CASES), CaseName());

// ---- Start-up beside tables that did not load, and tables of the earlier layout ----

TEST_F(BestReplaysTest, TheRecordingsOfAMovedAsideTableGoWithIt)
{
    enter_ten_games();
    write_bytes(parked_replay_path(99), {1, 2, 3});  // a recording on its way when the last run ended
    std::map<std::string, Recorded> before;
    for (const auto& entry : fs::directory_iterator(REPLAY_FOLDER))
        if (entry.path().filename() != "last.vxr") before[entry.path().filename()] = file_bytes(entry.path());
    shut_down();
    write_raw_file(HISCORE_FILE_NAME, Bytes{'n', 'o', 't', ' ', 'a', ' ', 't', 'a', 'b', 'l', 'e'});  // damaged
    testing::internal::CaptureStderr();
    start();
    const std::string message = testing::internal::GetCapturedStderr();

    EXPECT_NE(message.find("were kept in replays/hiscore.dat.unreadable/"), std::string::npos) << message;
    ASSERT_EQ(before.size(), 11u);
    for (const auto& [name, bytes] : before) {
        EXPECT_EQ(file_bytes(std::string(REPLAY_FOLDER) + "/hiscore.dat.unreadable/" + name), bytes) << name;
        EXPECT_FALSE(fs::exists(std::string(REPLAY_FOLDER) + "/" + name)) << name;
    }
    EXPECT_EQ(file_bytes(last_replay_path()), recordings_["G100"]);
}

TEST_F(BestReplaysTest, BesideATableThatCannotBeReadNothingChanges)
{
    enter_ten_games();
    enter("Left", 50, 12);  // not good enough: last.vxr only
    std::map<std::string, Recorded> before;
    for (const auto& entry : fs::directory_iterator(REPLAY_FOLDER)) before[entry.path().filename()] = file_bytes(entry.path());

    hiscore_file_calls.open = [](const char*, int) {
        errno = EACCES;
        return -1;
    };
    testing::internal::CaptureStderr();
    start_again();
    enter("Unsaved", 5000, 13);  // enters the table in memory only
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("left in place"), std::string::npos) << message;
    EXPECT_EQ(hiscore_table->last_insert_row, 0);

    std::map<std::string, Recorded> after;
    for (const auto& entry : fs::directory_iterator(REPLAY_FOLDER)) after[entry.path().filename()] = file_bytes(entry.path());
    after.erase("last.vxr");
    before.erase("last.vxr");
    EXPECT_EQ(after, before);
}

// A table of the earlier layout names no recordings: the best files it finds keep the rows of their scores,
// even where a run killed half-way through the old renames left them a rank off.
TEST_F(BestReplaysTest, ATableOfTheEarlierLayoutKeepsTheRecordingsOfItsScores)
{
    // The earlier game had entered "Third" (850) at row 2, saved the table, and was killed while moving the
    // files down: best-5 was already moved to best-6, best-4 and best-3 were not yet moved.
    const int scores[HISCORE_ROWS] = {1000, 900, 850, 800, 700, 600, 500, 500, 300, 200};
    const char* const names[HISCORE_ROWS] = {"A", "B", "Third", "C", "D", "E", "F", "G", "H", "I"};
    shut_down();
    HiscoreEntry entries[HISCORE_ROWS] = {};
    for (int r = 0; r < HISCORE_ROWS; r++) {
        std::strcpy(entries[r].name, names[r]);
        entries[r].score = scores[r];
    }
    unsigned char rows[HISCORE_ROWS_BYTES];
    encode_hiscore_rows(entries, rows);
    pack_file(HISCORE_FILE_NAME, Bytes(rows, rows + sizeof rows), HISCORE_DEFAULT_PASSWORD);
    fs::create_directory(REPLAY_FOLDER);
    const char* const at_rank[HISCORE_ROWS + 1] = {nullptr, "A", "B", "C", "D", nullptr, "E", "F", "G", "H", "I"};
    for (int rank = 1; rank <= HISCORE_ROWS; rank++) {
        if (!at_rank[rank]) continue;
        const int row = static_cast<int>(std::find(names, names + HISCORE_ROWS, std::string(at_rank[rank])) - names);
        recordings_[at_rank[rank]] = record_game(scores[row], 10 + rank);
        write_bytes(best_replay_path(rank), recordings_[at_rank[rank]]);
    }

    start();
    expect_recordings_follow_rows("at the first start");
    start_again();  // the shutdown saved the recordings with the rows
    EXPECT_TRUE(hiscore_table->recordings_state().known);
    expect_recordings_follow_rows("at the start after it");
}

// ---- Putting a folder in order ----

struct FolderCase {
    const char* what;
    const char* files;  // "best-1=a best-2=b .best=c last=d": rank files, a parked file, last.vxr
    const char* rows;   // the recording of each row in the file, '.' for none
    const char* keep;   // the table's, where it differs from the file's after a failed save
    const char* expected_ranks;  // what best-1.vxr ... hold afterwards, '.' for none
    const char* expected_parked;  // the recordings left parked
};
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.what; }

const FolderCase FOLDER_CASES[] = {
    {"two recordings swapped", "best-1=b best-2=a", "ab", "", "ab", ""},
    {"a parked recording goes to its row", ".best=c", "..c", "", "..c", ""},
    {"only last.vxr holds it: copied, last.vxr stays", "last=d", "d", "", "d", ""},
    {"recordings no row names are removed", "best-4=e .best=b best-1=c", "a", "", "....", ""},
    {"the table's recording stays parked after a failed save", "best-2=b", "a", "ba", "..", "b"},
    {"two rows with the same recording", ".best=a", "aa", "", "aa", ""},
    {"a chain of renames cut half-way", "best-1=a best-3=b best-4=c best-5=d last=e", "abcde", "", "abcde", ""},
    {"ranks one apart in a cycle", "best-1=c best-2=a best-3=b", "abc", "", "abc", ""},
    {"a parked copy beside its rank file", "best-2=a .best=a", "a", "", "a.", ""},
};

class BestReplaysFolderTest : public BestReplaysTest, public testing::WithParamInterface<FolderCase> {};

Recorded recording_named(char letter) { return Recorded(40 + letter, static_cast<std::uint8_t>(letter)); }

void ids_of(const char* letters, std::uint64_t (&ids)[HISCORE_ROWS])
{
    for (int r = 0; r < HISCORE_ROWS; r++) {
        const bool named = r < static_cast<int>(std::strlen(letters)) && letters[r] != '.';
        ids[r] = named ? recording_id(recording_named(letters[r])) : 0;
    }
}

TEST_P(BestReplaysFolderTest, EveryRankEndsWithItsRowsRecording)
{
    const FolderCase& c = GetParam();
    fs::create_directory(REPLAY_FOLDER);
    std::istringstream files(c.files);
    for (std::string file; files >> file;) {
        const std::string where = file.substr(0, file.find('='));
        const Recorded bytes = recording_named(file.back());
        if (where == ".best")
            write_bytes(parked_replay_path(recording_id(bytes)), bytes);
        else
            write_bytes(std::string(REPLAY_FOLDER) + "/" + where + ".vxr", bytes);
    }
    const Recorded last_before = file_bytes(last_replay_path());
    std::uint64_t rows[HISCORE_ROWS], keep[HISCORE_ROWS];
    ids_of(c.rows, rows);
    ids_of(c.keep, keep);

    arrange_best_replays(rows, keep);

    for (int rank = 1; rank <= HISCORE_ROWS; rank++) {
        const bool named = rank <= static_cast<int>(std::strlen(c.expected_ranks)) && c.expected_ranks[rank - 1] != '.';
        const Recorded expected = named ? recording_named(c.expected_ranks[rank - 1]) : Recorded{};
        EXPECT_EQ(file_bytes(best_replay_path(rank)), expected) << "rank " << rank;
    }
    std::string parked;
    for (const auto& entry : fs::directory_iterator(REPLAY_FOLDER))
        if (entry.path().filename().string().starts_with(".best-")) parked += static_cast<char>(file_bytes(entry.path())[0]);
    EXPECT_EQ(parked, c.expected_parked);
    EXPECT_EQ(file_bytes(last_replay_path()), last_before);
}

INSTANTIATE_TEST_SUITE_P(Folders, BestReplaysFolderTest, testing::ValuesIn(FOLDER_CASES), CaseName());

}  // namespace
}  // namespace vexmoor::test
