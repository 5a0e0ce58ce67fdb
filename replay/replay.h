// replay.h -- recordings of games, fed by the game: the recorder keeps what the player did (the opening's
// generator draws and every world tick's controls) and the world's state hash the game hands it at the
// checkpoints and at the end; the reader hands a recording back tick by tick and compares the hashes.
// Recordings of formats 1 and 2 also hand back the points and effects steps their timers gave each tick.
// The program says which games are recorded or played back and reads how a playback went.
// Built on the Allegro 4 game library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vexmoor {

// The controls a world tick reads, as bits of one recorded tick.
constexpr int CONTROL_LEFT = 1;
constexpr int CONTROL_RIGHT = 2;
constexpr int CONTROL_ACCELERATE = 4;  // the up arrow, the stick up or -turbo
constexpr int CONTROL_FIRE = 8;
constexpr int CONTROL_NUKE = 16;

// The most generator draws a game's opening makes: one for each of its eight wipes (the script it runs),
// none when a key cuts it before a wipe starts. A format 3 recording keeps the opening as this count.
constexpr int MAX_OPENING_DRAWS = 8;

// ---- A recording's file, as the game and the score server read it ----

// What a recording's file claims, once the whole file has been read and checked.
struct RecordingFacts {
    int version = 0;            // replay format
    int width = 0, height = 0;  // screen size
    bool cheat = false, turbo = false, abandoned = false;
    std::uint32_t ticks = 0;      // world ticks
    std::int32_t score = 0;       // final score the file claims
    std::uint64_t end_hash = 0;   // the world's state hash at the end
    // The daily game's date, days since 1970-01-01 (from 1970-01-02 to 2149-06-06), or -1 (NOT_DAILY of
    // shell/shell.h) for an ordinary game. The reader has checked that the game started from the date's
    // state; its play starts from that state again when its playback runs.
    int daily_day = -1;
};
// Reads and checks a whole recording file as the game's reader does before playing it (lengths, checksum,
// reserved fields, counts, the work its playback asks for). False with the reason in *why, the same words
// the game prints after "replay FILE: it " ("is cut short", "was written by a newer version ..."). Needs
// nothing of the game library: the score server links it as vexmoor_replay_reader.
bool read_recording_facts(const std::uint8_t* data, std::size_t size, RecordingFacts* facts, std::string* why);

// ---- Which games are recorded or played back ----

// Whether the next games are recorded; off, no recording is under way from the next game on.
void replay_record_games(bool on);
// The next game's recording is written to path as well as to replays/last.vxr.
void replay_record_next_game_to(const std::string& path);
// Reads the recording at path, which the next games play back instead of being recorded. False when it
// cannot be played, with the reason in *why: a few words that follow the file's name ("is cut short").
bool replay_open(const char* path, std::string* why);
// True once a recording is open for playback.
bool replay_playing();
// The open recording's screen size.
int replay_screen_w();
int replay_screen_h();
// The open recording's daily game's date (days since 1970-01-01), or NOT_DAILY for an ordinary game.
int replay_daily_day();

// How the last playback went.
struct PlaybackResult {
    std::uint32_t ticks_run;         // world ticks played back
    std::uint32_t ticks_recorded;    // world ticks the recording holds
    std::optional<std::uint32_t> first_difference;  // the first checkpoint, or the end, where the worlds parted
    bool stopped_early;              // the player left it, its budget ran out or a checkpoint differed, before
                                     // the recording's end
};
PlaybackResult replay_result();

// ---- One game, as play_game runs it ----

// Before the starting state is set: recording takes the generator's state and keeps daily_day, the daily
// game's date (NOT_DAILY for an ordinary game); playback restores the recorded state along with the
// recorded switches. Returns the date the game is the daily game of: daily_day, or in a playback the
// recording's.
int replay_start_game(int daily_day);
// Before and after the opening, whose wipes draw from the generator until a key cuts it short: recording
// keeps how many draws it made; playback makes the recorded draws from the state the opening began with
// (format 3) or restores the recorded state after it (formats 1 and 2).
void replay_opening_begins();
void replay_opening_done();
// When play has ended: the points a format 2 recording's second timer gave after its last tick, when the
// playback ran to its end; none otherwise (the world's own clock gives its points in its ticks).
int replay_end_points();
// After play, with the final score and the world's state hash: recording finishes the file and writes it
// (replays/last.vxr and the -record file); playback compares the end. abandoned: play was left by Escape
// rather than by the death countdown.
void replay_play_done(bool abandoned, int score, std::uint64_t state_hash);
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

// The controls the tick hands the world (CONTROL_* bits): live_controls, or during playback the recorded
// ones. Called first in every tick.
int replay_tick_controls(int live_controls);
// The points and effects steps of the tick: what the world's own clock gave, or during the playback of a
// format 1 or 2 recording what its timers gave (a playback's budget caps the steps).
int replay_clock_points(int world_points);
int replay_clock_steps(int world_steps);
// A playback of format 1 or 2 is under way: a tick may hold a stall's effects steps, which a quit request
// may cut short.
bool replay_timer_clocked();
// A quit request stopped the tick's effects steps part-way (format 1 or 2 playback): the playback neither
// counts the tick nor compares the world after it.
void replay_effects_cut_short();
// The tick is done: counted (and recorded). When it closes a checkpoint interval the recorder asks
// state_hash for the world's state hash: recording keeps it, playback compares it with the recorded one.
// A tick cut short by a quit request is neither counted nor compared.
void replay_end_tick(std::uint64_t (*state_hash)());
// True during playback once every recorded tick has run, or a checkpoint differed: the game must stop there.
bool replay_ticks_exhausted();

}  // namespace vexmoor
