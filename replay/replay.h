// replay.h -- recording and playing back whole games: what the game loop and the world ask of a
// recording tick by tick, and what start-up asks of the command line's -replay, -record and -verify.
// Built on the Allegro 4 game library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexmoor {

// The controls a world tick reads, as bits of one recorded tick.
constexpr int CONTROL_LEFT = 1;
constexpr int CONTROL_RIGHT = 2;
constexpr int CONTROL_ACCELERATE = 4;  // the up arrow, the stick up or -turbo
constexpr int CONTROL_FIRE = 8;
constexpr int CONTROL_NUKE = 16;

// ---- Start-up ----

// Reads "-replay FILE", "-record FILE" and "-verify" (without regard to case); other arguments are left
// to the shell. FILE must be there, not empty and not start with '-' (another switch): false and a
// message on stderr otherwise. With -replay the file is read at once: false (and a message on stderr
// naming the file and what is wrong with it) when it cannot be played. Without -replay every game is
// recorded.
bool replay_parse_command_line(int argc, const char* const* argv);
// Whether the next games are recorded (the command line turns it on unless it plays a recording back);
// off, no recording is under way from the next game on.
void replay_record_games(bool on);
// True when a recording is to be played back instead of the title screen and games.
bool replay_playing();
// True when the playback is the quick check: no dialogs, no opening, no waiting on the timers.
bool replay_verifying();
// The recording's screen size (for -verify, which sets that mode without asking).
int replay_screen_w();
int replay_screen_h();
// Null when a playback may run at width x height (or nothing is played back); otherwise the message
// that refuses it.
const char* replay_refuse_screen(int width, int height);

// Plays the recording back once as a game (opening, play, GAME OVER box; no name entry) and prints the
// end line on stdout. Returns the exit code: 0 when it matches the recording, 1 otherwise.
int replay_watch();
// The quick check: runs the recording's ticks as fast as they go, presenting a frame now and then, and
// prints the end line. Returns the exit code as replay_watch does. A quit request (close_requested) ends
// it early with a line that says so (and any difference found by then) and exit code 1.
int replay_verify();

// ---- One game, as play_game runs it ----

// Before the starting state is set: recording takes the generator's state, playback restores it along
// with the recorded switches.
void replay_start_game();
// After the opening, which draws from the generator as long as it runs and can be cut short by a key:
// recording keeps the generator's state, playback restores it.
void replay_opening_done();
// After play: recording finishes the file and writes it (replays/last.vxr and the -record file); playback
// compares the end state. abandoned: play was left by Escape rather than the death countdown.
void replay_play_done(bool abandoned);
// The id the high-score row of the game just recorded keeps for its recording (what the name entry is
// given); 0 when the game was not recorded.
std::uint64_t replay_game_recording();
// After the name entry: the row (0..9) the game's score took in the high-score table, or -1. Recording
// keeps its file beside the table, and every replays/best-<rank>.vxr follows "hiscore.dat" as it now is.
void replay_table_row(int row);

// ---- The recordings of the high-score table's rows ----

// Start-up, once the high-score table is loaded: makes every replays/best-<rank>.vxr the recording of that
// row of "hiscore.dat" or removes it, finishing whatever a run killed half-way left. Recordings of a damaged
// table that was moved aside go with it into replays/<its new name>/; a table that could not be read leaves
// them all alone. Files written before rows named their recordings keep the recordings of their scores.
void replay_follow_table();

// ---- One world tick ----

// The second timer's points that landed since the last tick, as the tick is to count them.
int replay_second_points(int live_points);
// The controls the tick reads (CONTROL_* bits).
int replay_tick_controls(int live_controls);
// How many effects steps run after the tick's world update.
int replay_effects_steps(int pending_steps);
// A quit request stopped the tick's effects steps after `ran` of them: a recording keeps the steps that
// ran; a playback neither counts the tick nor compares the world after it.
void replay_effects_cut_short(int ran);
// The tick is done: counted, and at every checkpoint the state hash kept or compared.
void replay_end_tick();
// True during playback once every recorded tick has run: the game must stop there.
bool replay_ticks_exhausted();

// ---- State hashing ----

// The hash of everything a recording must reproduce: the game state, the generator, the particles and
// their heat map, the metaball clusters.
std::uint64_t world_state_hash();

}  // namespace vexmoor
