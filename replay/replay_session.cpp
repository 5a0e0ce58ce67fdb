// replay_session.cpp -- the recording or playback under way: what each world tick consumed is kept or
// handed back, the state hash the game hands over is kept or compared at every checkpoint and at the end,
// and a finished game's file is written.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/base.h"
#include "replay/best_replays.h"
#include "replay/playback_work.h"
#include "replay/replay.h"
#include "replay/replay_files.h"
#include "replay/replay_format.h"
#include "replay/replay_session.h"
#include "shell/shell.h"

namespace vexmoor {

// Carries one game at a time through a single shared session, either writing down what each world
// tick consumed or feeding it back. Starting a game picks the mode, and the per-tick functions
// then take the live value and return the one the game must use. In playback the points call reads
// the tick's whole record, so it must come before the controls and steps calls, and the
// end-of-tick call closes the tick. The end points must be asked for after the last tick and
// before the game is reported done, because that report encodes the header or makes the final
// comparison.
ReplaySession replay_session;

namespace {

// Room reserved once a game, so that its ticks do not allocate: runs of controls for a million ticks that
// each change them (a player holds keys for many), and the checkpoints of three hours at the game's width.
constexpr std::size_t RECORD_RESERVE = 1 << 20;
constexpr std::size_t RESERVED_PLAY_MS = 3 * 3600 * 1000;

int current_switches() { return (cheat_flag ? SWITCH_CHEAT : 0) | (turbo_flag ? SWITCH_TURBO : 0); }

std::uint32_t low_half(std::uint64_t hash) { return static_cast<std::uint32_t>(hash); }

bool recording() { return replay_session.mode == ReplayMode::RECORDING; }
bool playing() { return replay_session.mode == ReplayMode::PLAYING; }

void note_difference(std::uint32_t tick)
{
    // Only the earliest difference is kept, since everything after it may merely follow from it.
    // The test is whether a tick was noted at all, so a difference at tick 0 counts too.
    if (!replay_session.first_difference) replay_session.first_difference = tick;
}

void write_replay(const std::string& path)
{
    if (!replace_file(path.c_str(), replay_session.file.data(), replay_session.file.size(), 0644))
        std::fprintf(stderr, "The replay %s could not be written.\n", path.c_str());
}

// The run of controls under way goes into the records.
void close_run()
{
    if (replay_session.run_left == 0) return;
    append_run(&replay_session.recording.records, replay_session.run_controls, replay_session.run_left);
    replay_session.run_left = 0;
}

void record_controls(int controls)
{
    ReplaySession& s = replay_session;
    if (s.run_left > 0 && controls == s.run_controls) {
        s.run_left++;
        return;
    }
    close_run();
    s.run_controls = controls;
    s.run_left = 1;
}

void finish_recording(bool abandoned, int score, std::uint64_t state_hash)
{
    close_run();
    Recording& r = replay_session.recording;
    r.header.end = abandoned ? END_ABANDONED : END_GAME_OVER;
    r.header.ticks = replay_session.ticks_run;
    r.header.score = score;
    r.end_hash = state_hash;
    encode_recording(r, &replay_session.file);
    replay_session.file_id = recording_id(replay_session.file);
    replay_session.file_ready = true;
    make_folders(REPLAY_FOLDER, 0755);
    write_replay(last_replay_path());
    if (!replay_session.record_path.empty()) {
        write_replay(replay_session.record_path);
        replay_session.record_path.clear();  // it names the next game only
    }
}

void finish_playback(bool abandoned, int score, std::uint64_t state_hash)
{
    const Recording& r = replay_session.recording;
    const std::uint32_t ran = replay_session.ticks_run;
    // Escape before the recording's end, or a checkpoint that differed: nothing to compare at the end, the
    // checkpoints so far tell.
    replay_session.stopped_early = abandoned && ran < r.header.ticks;
    if (replay_session.stopped_early) return;
    // Compared at the end whatever came before, even when no tick ran at all.
    const bool ended_alike = ran == r.header.ticks && abandoned == (r.header.end == END_ABANDONED);
    if (!ended_alike || r.header.score != score || r.end_hash != state_hash) note_difference(ran);
}

}  // namespace

void begin_recording()
{
    replay_session.mode = ReplayMode::RECORDING;
    replay_session.file_ready = false;
    replay_session.ticks_run = 0;
    replay_session.run_left = 0;
    Recording& r = replay_session.recording;
    r.records.clear();
    r.records.reserve(RECORD_RESERVE);
    r.checkpoints.clear();
    const auto tick_ms = static_cast<std::size_t>(world_tick_ms(play_field_w()));
    r.checkpoints.reserve(RESERVED_PLAY_MS / tick_ms / CHECKPOINT_INTERVAL);
    r.header = ReplayHeader{REPLAY_VERSION, play_field_w(), play_field_h(), current_switches(), END_GAME_OVER,
                            rand_state(), 0, 0, 0, CHECKPOINT_INTERVAL, 0, 0};
    r.end_hash = 0;
}

void begin_playback()
{
    replay_session.mode = ReplayMode::PLAYING;
    replay_session.read_pos = 0;
    replay_session.run_left = 0;
    replay_session.ticks_run = 0;
    replay_session.first_difference.reset();
    replay_session.stopped_early = false;
    replay_session.tick_cut_short = false;
    replay_session.steps_run = 0;
    const ReplayHeader& h = replay_session.recording.header;
    cheat_flag = (h.switches & SWITCH_CHEAT) ? 1 : 0;
    turbo_flag = (h.switches & SWITCH_TURBO) ? 1 : 0;
    set_rand_state(h.rand_at_start);
}

void replay_record_games(bool on) { replay_session.record_games = on; }

void replay_record_next_game_to(const std::string& path) { replay_session.record_path = path; }

bool replay_open(const char* path, std::string* why)
{
    // The work check runs only on a recording that was read successfully. If either step fails,
    // playback stays off and record_games keeps its setting.
    replay_session.play_back =
        read_recording_file(path, &replay_session.recording, why) && check_playback_work(replay_session.recording, why);
    if (replay_session.play_back) replay_session.record_games = false;
    return replay_session.play_back;
}

// Answers from the choice made by replay_open, not from the mode, so it is already true before the
// first game starts.
bool replay_playing() { return replay_session.play_back; }

int replay_screen_w() { return replay_session.recording.header.screen_w; }
int replay_screen_h() { return replay_session.recording.header.screen_h; }
int replay_daily_day() { return replay_session.recording.header.daily_day; }

PlaybackResult replay_result()
{
    const ReplaySession& s = replay_session;
    return PlaybackResult{s.ticks_run, s.recording.header.ticks, s.first_difference, s.stopped_early};
}

int replay_start_game(int daily_day)
{
    if (replay_session.play_back) {
        begin_playback();
        return replay_session.recording.header.daily_day;
    }
    if (replay_session.record_games) {
        begin_recording();
        replay_session.recording.header.daily_day = daily_day;
    } else {
        replay_session.mode = ReplayMode::OFF;
    }
    return daily_day;
}

void replay_opening_begins()
{
    replay_session.opening_state = rand_state();
    replay_session.opening_draws = rand_draws();
}

void replay_opening_done()
{
    ReplayHeader& h = replay_session.recording.header;
    if (recording()) {
        const std::uint64_t draws = rand_draws() - replay_session.opening_draws;
        h.opening_draws = static_cast<std::uint32_t>(std::min<std::uint64_t>(draws, UINT32_MAX));
    }
    if (!playing()) return;
    if (timer_clocked(h)) {
        set_rand_state(h.rand_after_opening);
        return;
    }
    // The opening as the recording had it: its draws made from the state it began with.
    set_rand_state(replay_session.opening_state);
    for (std::uint32_t i = 0; i < h.opening_draws; i++) rand();
}

int replay_end_points()
{
    const ReplayHeader& h = replay_session.recording.header;
    return playing_timer_clocked() && replay_session.ticks_run == h.ticks ? h.end_points : 0;
}

void replay_play_done(bool abandoned, int score, std::uint64_t state_hash)
{
    if (recording()) finish_recording(abandoned, score, state_hash);
    if (playing()) finish_playback(abandoned, score, state_hash);
}

// The mode stays RECORDING after the game is done, so the id remains available until the next game
// starts. Before the file is encoded the answer is 0.
std::uint64_t replay_game_recording() { return recording() && replay_session.file_ready ? replay_session.file_id : 0; }

bool playing_timer_clocked() { return playing() && timer_clocked(replay_session.recording.header); }

bool replay_timer_clocked() { return playing_timer_clocked(); }

int replay_tick_controls(int live_controls)
{
    ReplaySession& s = replay_session;
    if (!playing()) {
        s.tick = TickRecord{live_controls, 0, 0};
        return live_controls;
    }
    const Recording& r = s.recording;
    if (timer_clocked(r.header)) {
        if (!read_tick(r.records.data(), r.records.size(), &s.read_pos, &s.tick))
            s.tick = TickRecord{0, 0, 0};  // cannot happen: the reader checked every record
        return s.tick.controls;
    }
    if (s.run_left == 0) {
        int controls = 0;
        if (!read_run(r.records.data(), r.records.size(), &s.read_pos, &controls, &s.run_left)) {
            controls = 0;  // cannot happen: the reader checked every run
            s.run_left = 1;
        }
        s.tick.controls = controls;
    }
    s.run_left--;
    return s.tick.controls;
}

int replay_clock_points(int world_points)
{
    return playing_timer_clocked() ? replay_session.tick.points : world_points;
}

int replay_clock_steps(int world_steps)
{
    ReplaySession& s = replay_session;
    if (!playing()) return world_steps;
    const int wanted = timer_clocked(s.recording.header) ? s.tick.steps : world_steps;
    const std::uint64_t left = s.budget.steps - std::min(s.steps_run, s.budget.steps);
    const int steps = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(wanted), left));
    s.steps_run += static_cast<std::uint64_t>(steps);
    return steps;
}

void replay_effects_cut_short()
{
    if (playing()) replay_session.tick_cut_short = true;
}

void replay_end_tick(std::uint64_t (*state_hash)())
{
    if (replay_session.mode == ReplayMode::OFF) return;
    if (std::exchange(replay_session.tick_cut_short, false)) return;  // a world the recording never had
    Recording& r = replay_session.recording;
    if (recording()) record_controls(replay_session.tick.controls);
    const std::uint32_t tick = ++replay_session.ticks_run;
    const std::uint32_t interval = static_cast<std::uint32_t>(r.header.checkpoint_interval);
    if (tick % interval != 0) return;
    const std::uint32_t hash = low_half(state_hash());
    const std::size_t index = tick / interval - 1;
    if (recording())
        r.checkpoints.push_back(hash);
    else if (index < r.checkpoints.size() && r.checkpoints[index] != hash)
        note_difference(tick);
}

// A playback ends where its recording ends, where its budget runs out, and at the first checkpoint that
// differs: what follows it cannot match, and a file made to differ early costs no more than its first
// interval.
bool replay_ticks_exhausted()
{
    const ReplaySession& s = replay_session;
    return playing() && (s.ticks_run >= s.recording.header.ticks || s.ticks_run >= s.budget.ticks ||
                         s.first_difference.has_value());
}

}  // namespace vexmoor
