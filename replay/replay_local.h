// replay_local.h -- inside the replay folder: the file's layout, the packed tick records, reading and
// writing files, and the one recording or playback under way.
// Built on the Allegro 4 game library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hiscore/hiscore.h"
#include "replay/replay.h"
#include "shell/shell.h"  // dates and the daily game

namespace vexmoor {

// ---- The file ----
//
// All numbers little-endian; docs/replay-format.md gives every byte.
//   0  "VXRP"                 magic
//   4  u16 format version     1, 2 or REPLAY_VERSION (3)
//   6  u16, u16               screen width and height in pixels
//  10  u8 switches            SWITCH_CHEAT | SWITCH_TURBO
//  11  u8 end                 END_GAME_OVER or END_ABANDONED
//  12  u32                    the generator's state when the game started
//  16  u32                    format 3: the opening's generator draws (0..MAX_OPENING_DRAWS);
//                             formats 1, 2: the generator's state after the opening
//  20  u32                    world ticks N
//  24  i32                    the final score
//  28  u16                    checkpoint interval K in ticks (format 3: exactly CHECKPOINT_INTERVAL)
//  30  u16                    format 2: the second timer's points after the last tick; format 3: the
//                             daily game's date (days since 1970-01-01), 0 for an ordinary game; 0 in
//                             format 1
//  32  u32                    L, bytes of tick data
//  36  L bytes                format 3: runs of equal controls; formats 1, 2: N packed tick records
//      N / K u32              state hash (low 32 bits) after ticks K, 2K, ...
//      u64                    state hash at the end
//      u32                    CRC-32 of every byte before it
//
// Format 3, a run: one byte, bits 0-4 the controls, bits 5-7 n: n < 7 is a run of n + 1 ticks; n = 7 is
// followed by a variable-length number (7 bits a byte, low first, no needless zero byte), a run of 8 more
// than it. Two runs in a row never hold the same controls.
// Formats 1 and 2, a tick record: one byte, bits 0-4 the controls, bit 5 one point of the second timer,
// bits 6-7 the effects steps 0..2. Steps code 3 marks a long record: two variable-length numbers follow,
// the effects steps and the points.

constexpr char REPLAY_MAGIC[4] = {'V', 'X', 'R', 'P'};
constexpr int REPLAY_VERSION = 3;
constexpr int REPLAY_HEADER_BYTES = 36;
constexpr int REPLAY_TRAILER_BYTES = 12;  // the end hash and the checksum
constexpr int CHECKPOINT_INTERVAL = 32;
constexpr int SWITCH_CHEAT = 1;
constexpr int SWITCH_TURBO = 2;
constexpr int END_GAME_OVER = 0;
constexpr int END_ABANDONED = 1;
// The most effects steps or points one tick of a format 1 or 2 recording can hold: what the game's
// counters held. Games recorded before the game capped its effects steps after a stall hold all the steps
// of the stall in one tick (90,000 for an hour); whether a playback runs that much work is for
// check_playback_work to say.
constexpr std::uint32_t MAX_COUNT_IN_TICK = INT32_MAX;
// The most points after the last tick a format 2 header holds (18 hours of them).
constexpr int MAX_END_POINTS = 0xFFFF;
// Format 3: controls in a run byte, and the longest run that fits one byte.
constexpr int RUN_SHORT_LIMIT = 7;

struct TickRecord {
    int controls;  // CONTROL_* bits
    int steps;     // effects steps after the world update
    int points;    // the second timer's points before the world update
};

struct ReplayHeader {
    int version;
    int screen_w, screen_h;
    int switches;
    int end;
    std::uint32_t rand_at_start;
    std::uint32_t rand_after_opening;
    std::uint32_t ticks;
    std::int32_t score;
    int checkpoint_interval;
    int end_points;  // format 2: the second timer's points that landed after the last tick, 0..MAX_END_POINTS
    std::uint32_t opening_draws = 0;  // format 3: the generator draws of the opening, 0..MAX_OPENING_DRAWS
    // Format 3: the daily game's date, 1 .. LAST_DATE_DAY (shell/shell.h), whose generator state the game
    // starts from (rand_at_start) and its play starts from; NOT_DAILY for an ordinary game.
    int daily_day = NOT_DAILY;
};

// Whether the recording's world takes its points and effects steps from its tick records (formats 1 and
// 2, from the timers of the game that made them) rather than from its own clock (format 3).
inline bool timer_clocked(const ReplayHeader& header) { return header.version < 3; }

struct Recording {
    ReplayHeader header;
    std::vector<std::uint8_t> records;     // format 3: runs of controls; formats 1, 2: tick records
    std::vector<std::uint32_t> checkpoints;  // one per CHECKPOINT_INTERVAL ticks
    std::uint64_t end_hash;
};

// Format 3: appends a run of length ticks (at least 1) of the same controls.
void append_run(std::vector<std::uint8_t>* records, int controls, std::uint32_t length);
// Reads the run at *pos and moves *pos past it; false when it runs past size or is not as the game writes
// it (a number with a needless zero byte, or longer than five bytes).
bool read_run(const std::uint8_t* data, std::size_t size, std::size_t* pos, int* controls, std::uint32_t* length);

// Formats 1 and 2: appends one tick record to records.
void append_tick(std::vector<std::uint8_t>* records, const TickRecord& tick);
// Reads the tick record at *pos and moves *pos past it; false when it runs past size or is damaged.
bool read_tick(const std::uint8_t* data, std::size_t size, std::size_t* pos, TickRecord* tick);

// The checksum that ends a recording's file: the CRC-32 of zlib (and of PNG and gzip) of every byte before it.
std::uint32_t recording_checksum(const std::uint8_t* data, std::size_t size);

// The whole file of a recording.
void encode_recording(const Recording& recording, std::vector<std::uint8_t>* bytes);
// Reads a whole file. False when it is not one this game can play back, with the reason in why (a few
// words that follow the file's name: "is not a replay of this game", "is cut short", ...).
bool decode_recording(const std::uint8_t* data, std::size_t size, Recording* recording, std::string* why);

// ---- What a playback may cost ----

// Whether a playback of the recording may run: false, with the reason in why, when it asks for more
// effects steps than four times what the effects clock gives in its play time (ticks x 6400 / width ms,
// at 25 steps a second), plus one stall's MAX_EFFECTS_STEPS_PER_TICK. Checked before the first tick, so
// the work of any playback stays in proportion to the play time its file claims.
bool check_playback_work(const Recording& recording, std::string* why);

// ---- Files on disk ----

// Reads the whole file at path into bytes, refusing anything far bigger than a recording; the errno in
// *error when it cannot be opened or read.
enum class WholeFile { READ, CANNOT_OPEN, CANNOT_READ, TOO_BIG };
WholeFile read_whole_file(const char* path, std::vector<std::uint8_t>* bytes, int* error);
// Reads and decodes path; false with the reason in why.
bool read_recording_file(const char* path, Recording* recording, std::string* why);
// Where the game keeps its recordings, relative to the working directory.
constexpr const char REPLAY_FOLDER[] = "replays";
std::string last_replay_path();
std::string best_replay_path(int rank);  // rank 1..10

// ---- The recordings of the high-score rows ----
//
// "hiscore.dat" names each row's recording by its id. replays/best-<rank>.vxr is the recording of that row
// or absent. On its way there a recording is parked as replays/.best-<id>.vxr; last.vxr may hold it too.

// The id of a recording: a hash of its file's bytes, never 0 (which stands for no recording).
std::uint64_t recording_id(const std::vector<std::uint8_t>& bytes);
std::string parked_replay_path(std::uint64_t id);

// The file changes the best recordings are made by: the system's, replaced by tests to stop or fail them.
// rename and remove return 0 or -1 as the C library's do; replace is replace_file.
struct BestReplayCalls {
    int (*rename)(const char* from, const char* to);
    int (*remove)(const char* path);
    bool (*replace)(const char* path, const void* data, std::size_t size, unsigned mode);
};
extern BestReplayCalls best_replay_calls;
extern const BestReplayCalls SYSTEM_BEST_REPLAY_CALLS;

// Writes bytes as the parked recording of their id.
bool park_best_replay(const std::vector<std::uint8_t>& bytes);
// Makes each best-<rank>.vxr the recording rows[rank - 1] names (absent for 0), from the best, parked and
// last files, and removes every best or parked recording that neither rows nor keep names. A file the
// system will not read is left where it is.
void arrange_best_replays(const std::uint64_t (&rows)[HISCORE_ROWS], const std::uint64_t (&keep)[HISCORE_ROWS]);
// For a table from a file that named no recordings: each row's id is that of a best-<rank>.vxr recording
// its score, its own rank's first; 0 where none does.
void find_best_replays_by_score(const std::int32_t (&scores)[HISCORE_ROWS], std::uint64_t (&ids)[HISCORE_ROWS]);
// Moves every best and parked recording into replays/<name>/ under the same file names: how many, or -1
// when some could not be moved.
int set_aside_best_replays(const std::string& name);

// ---- The recording or playback under way ----

enum class ReplayMode { OFF, RECORDING, PLAYING };

// A limit on the work of a playback, for running strangers' recordings in bulk (the fuzzing): once ticks
// world ticks have run, the playback stops as if left by Escape, and the effects steps handed to the world
// stop at steps. The game's own playbacks have no limit: their work was checked against their play time
// before they started.
struct PlaybackBudget {
    std::uint64_t ticks = UINT64_MAX;
    std::uint64_t steps = UINT64_MAX;
};
struct ReplaySession {
    ReplayMode mode = ReplayMode::OFF;
    bool record_games = false;        // every game is recorded (the game itself, not tests)
    bool play_back = false;           // recording holds the recording opened for playback
    std::string record_path;          // -record FILE, for the next game only
    Recording recording;              // being made, or being played back
    std::vector<std::uint8_t> file;   // the last recording finished, as written
    std::uint64_t file_id = 0;        // its recording_id
    bool file_ready = false;          // file holds the game just played
    TickRecord tick{};                // the tick under way (its controls; formats 1, 2 its steps and points)
    std::size_t read_pos = 0;         // playback: the next record or run
    std::uint32_t run_left = 0;       // format 3: ticks left of the run under way (recording: in it so far)
    int run_controls = 0;             // format 3 recording: the controls of the run under way
    std::uint32_t opening_state = 0;  // the generator's state when the opening began
    std::uint64_t opening_draws = 0;  // rand_draws() when the opening began
    std::uint32_t ticks_run = 0;      // ticks of this game so far
    std::optional<std::uint32_t> first_difference;  // playback: the first tick found to differ (0: the start)
    bool stopped_early = false;       // playback: the player left it, its budget ran out or it parted from
                                      // the recording, before its end
    bool tick_cut_short = false;      // playback: a quit request stopped the tick under way part-way
    PlaybackBudget budget;            // playback: the most work it may do
    std::uint64_t steps_run = 0;      // playback: effects steps handed to the world so far
};

extern ReplaySession replay_session;

// The playback under way takes its points and effects steps from its tick records (formats 1, 2).
bool playing_timer_clocked();

// Starts an empty recording of a game at the current screen size and switches.
void begin_recording();
// Playback from the start of the loaded recording.
void begin_playback();

}  // namespace vexmoor
