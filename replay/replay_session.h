// replay_session.h -- the recording or playback under way: what each world tick consumed is kept or handed
// back, the state hash the game hands over is kept or compared at every checkpoint and at the end, and a
// finished game's file is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "replay/replay_format.h"

namespace vexmoor {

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
