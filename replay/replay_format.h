// replay_format.h -- a recording as bytes: the runs of controls (format 3) or packed tick records (formats 1
// and 2), the header, the checkpoints and the checksum, written and read back with every length and value
// checked, and refused when it is not what the game writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "shell/shell.h"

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

}  // namespace vexmoor
