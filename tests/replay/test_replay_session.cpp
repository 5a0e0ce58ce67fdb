// test_replay_session.cpp -- a game recorded tick by tick plays back to the same world whatever the live
// keys, timers and opening do meanwhile; formats 1 and 2 play back their recorded clock; a changed
// recording is found at the first checkpoint after the change and the playback stops there, a recording of
// no ticks is compared at its end; a playback whose effects steps are out of proportion to its play time is
// refused; the game's recordings are written (those of the high-score rows: test_best_replays).
// Built on GoogleTest.
#include <gtest/gtest.h>
#include <dirent.h>

#include <algorithm>
#include <optional>
#include <string>

#include "base/base.h"
#include "replay/replay_files.h"
#include "replay/replay_format.h"
#include "replay/replay_session.h"
#include "tests/replay/replay_fixture.h"

namespace vexmoor::test {
namespace {

using ReplaySessionTest = ReplayGameTest;

// An honest tick of a format 1 or 2 game at 640 pixels wide: the clock's point every 100 ticks and effects
// step every fourth, a random player's controls.
TickRecord paced_tick(int t)
{
    std::uint32_t state = 4242u + static_cast<std::uint32_t>(t) * 2654435761u;
    state = state * 1103515245u + 12345u;
    return TickRecord{static_cast<int>(state >> 16) & 0xF, (t + 1) % 4 == 0 ? 1 : 0, (t + 1) % 100 == 0 ? 1 : 0};
}

TEST_F(ReplaySessionTest, APlaybackReproducesTheRecordedWorldWhateverTheLiveInput)
{
    const std::vector<std::uint8_t> bytes = record_game(3000);
    const std::uint32_t ticks = replay_session.recording.header.ticks;
    ASSERT_GT(ticks, 100u);
    EXPECT_EQ(replay_session.recording.header.version, 3);
    EXPECT_EQ(replay_session.recording.header.opening_draws, 5u);
    play_back(bytes);
    const PlaybackResult result = replay_result();
    EXPECT_EQ(result.first_difference, std::nullopt);
    EXPECT_FALSE(result.stopped_early);
    EXPECT_EQ(result.ticks_run, ticks);
    EXPECT_EQ(result.ticks_recorded, ticks);
    EXPECT_EQ(game.score, recorded_score_);
}

// A format 3 recording holds the controls and the opening's draws, nothing of the clock: a game with the
// same controls and opening is the same world, whatever the machine's timers did meanwhile.
TEST_F(ReplaySessionTest, AFormatThreeRecordingHoldsOnlyWhatThePlayerDid)
{
    struct Case {
        const char* what;
        int opening_draws;
    };
    for (const Case& c : {Case{"no opening", 0}, Case{"a whole opening", MAX_OPENING_DRAWS}, Case{"cut short", 3}}) {
        replay_session = ReplaySession{};
        game_ticks = 77;  // the timer's count is nothing to the world
        const std::vector<std::uint8_t> bytes = record_game(1500, c.opening_draws);
        Recording r;
        std::string why;
        ASSERT_TRUE(decode_recording(bytes.data(), bytes.size(), &r, &why)) << c.what << ": " << why;
        EXPECT_EQ(r.header.opening_draws, static_cast<std::uint32_t>(c.opening_draws)) << c.what;
        EXPECT_EQ(get_le16(bytes.data() + 30), 0u) << c.what << ": an ordinary game keeps no daily date";
        // One byte for every run of up to seven ticks: never more bytes than ticks.
        EXPECT_LE(r.records.size(), r.header.ticks) << c.what;
        game_ticks = 5;
        play_back(bytes);
        EXPECT_EQ(replay_result().first_difference, std::nullopt) << c.what;
        EXPECT_EQ(game.score, recorded_score_) << c.what;
    }
    game_ticks = 0;
}

// A recording keeps the controls, not the keys: a game played on other keys plays back the same under the
// original ones.
TEST_F(ReplaySessionTest, AGamePlayedOnReboundKeysPlaysBackWhateverTheBindings)
{
    const Settings saved = settings;
    const int rebound[BIND_COUNT] = {KEY_A, KEY_D, KEY_W, KEY_K, KEY_L, KEY_Q};
    for (int k = 0; k < BIND_COUNT; k++) ASSERT_EQ(bind_key(&settings, BoundControl(k), rebound[k]), nullptr);
    const std::vector<std::uint8_t> bytes = record_game(3000);
    const Recording& recorded = replay_session.recording;
    std::uint32_t steering_ticks = 0;
    std::size_t pos = 0;
    while (pos < recorded.records.size()) {
        int controls = 0;
        std::uint32_t length = 0;
        ASSERT_TRUE(read_run(recorded.records.data(), recorded.records.size(), &pos, &controls, &length));
        if (controls & (CONTROL_LEFT | CONTROL_RIGHT)) steering_ticks += length;
    }
    EXPECT_GT(steering_ticks, 100u) << "the rebound keys steered the ship";
    settings = Settings{};
    play_back(bytes);
    EXPECT_EQ(replay_result().first_difference, std::nullopt);
    EXPECT_EQ(game.score, recorded_score_);
    settings = saved;
}

// Formats 1 and 2 still play back as they did: their points and effects steps come from their records, the
// points after the last tick (format 2) from the header.
TEST_F(ReplaySessionTest, FormatsOneAndTwoPlayBackTheirRecordedClock)
{
    struct Case {
        int version;
        int end_points;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{2, 3}}) {
        SCOPED_TRACE(testing::Message() << "format " << c.version << ", " << c.end_points << " points at the end");
        const std::vector<std::uint8_t> bytes = timer_clocked_game(c.version, 900, paced_tick, c.end_points);
        play_back(bytes);
        EXPECT_EQ(replay_result().first_difference, std::nullopt);
        EXPECT_EQ(game.score, recorded_score_);
        const int honest_score = game.score;
        // A point more in one tick's record is another world.
        const std::vector<std::uint8_t> more = timer_clocked_game(c.version, 900, [](int t) {
            TickRecord tick = paced_tick(t);
            tick.points += t == 100;
            return tick;
        }, c.end_points);
        EXPECT_EQ(recorded_score_, honest_score + 1);
        Recording forged;
        std::string why;
        ASSERT_TRUE(decode_recording(more.data(), more.size(), &forged, &why)) << why;
        Recording honest;
        ASSERT_TRUE(decode_recording(bytes.data(), bytes.size(), &honest, &why)) << why;
        forged.checkpoints = honest.checkpoints;  // the honest game's checkpoints with the changed records
        std::vector<std::uint8_t> mixed;
        encode_recording(forged, &mixed);
        play_back(mixed);
        EXPECT_EQ(replay_result().first_difference, 128u);
    }
}

// A playback stops at its first checkpoint that differs: nothing after it can match.
TEST_F(ReplaySessionTest, AChangedTickIsFoundAtTheFirstCheckpointAfterItAndThePlaybackStopsThere)
{
    cheat_flag = 1;  // the ship lives: accelerate counts on every control step
    const std::vector<std::uint8_t> bytes = record_game(1000);
    cheat_flag = 0;
    ASSERT_EQ(replay_session.recording.header.ticks, 1000u);
    play_back(tampered(bytes, 100, 101, CONTROL_ACCELERATE));
    EXPECT_EQ(replay_result().first_difference, 128u);
    EXPECT_TRUE(replay_result().stopped_early);
    EXPECT_EQ(replay_result().ticks_run, 128u) << "the playback went on after its first differing checkpoint";
}

// A quit request stops the effects steps of a format 1 or 2 tick under way (after a stall they can be
// many); the world's own clock brings at most one a tick, which a quit does not cut.
TEST_F(ReplaySessionTest, AQuitThatCutsATicksEffectsShortKeepsRecordingsTrue)
{
    // Recorded while a quit request stood, a format 3 game is the world its clock says.
    close_requested = 1;
    const std::vector<std::uint8_t> quit = record_game(300);
    close_requested = 0;
    play_back(quit);
    EXPECT_EQ(replay_session.first_difference, std::nullopt) << "the recording holds a world that never was";

    // Played back, the format 2 tick whose steps were cut is another world than the recorded one: it is
    // neither counted nor compared, though it is a checkpoint's.
    const std::vector<std::uint8_t> stepped = timer_clocked_game(2, 300, [](int t) {
        TickRecord tick = paced_tick(t);
        tick.steps += 2;
        return tick;
    });
    play_back(stepped, 0, 64);
    EXPECT_TRUE(replay_session.stopped_early);
    EXPECT_EQ(replay_session.ticks_run, 63u);
    EXPECT_EQ(replay_session.first_difference, std::nullopt) << "the cut tick was compared with the recording";
}

TEST_F(ReplaySessionTest, ARecordingOfNoTicksIsComparedAtItsEnd)
{
    record_game(0);  // left by Escape before its first tick
    const Recording honest = replay_session.recording;
    struct Case {
        const char* what;
        void (*change)(Recording*);
        std::optional<std::uint32_t> first_difference;
    };
    const Case cases[] = {
        {"as recorded", [](Recording*) {}, std::nullopt},
        {"claiming a score", [](Recording* r) { r->header.score = 999999; }, 0u},
        {"claiming the ship was wrecked", [](Recording* r) { r->header.end = END_GAME_OVER; }, 0u},
        {"claiming another world", [](Recording* r) { r->end_hash ^= 1; }, 0u},
        {"claiming another opening", [](Recording* r) { r->header.opening_draws = 2; }, 0u},
    };
    for (const Case& c : cases) {
        Recording r = honest;
        c.change(&r);
        std::vector<std::uint8_t> bytes;
        encode_recording(r, &bytes);
        play_back(bytes);
        const PlaybackResult result = replay_result();
        EXPECT_EQ(result.ticks_run, 0u) << c.what;
        EXPECT_FALSE(result.stopped_early) << c.what;
        EXPECT_EQ(result.first_difference, c.first_difference) << c.what;
    }
}

// Format 2 recordings of a game stopped for hours hold a stall's steps (at most 250 since the game capped
// them) and a pile of points in one tick; they still play back.
TEST_F(ReplaySessionTest, AFormatTwoGameStoppedForHoursPlaysBack)
{
    struct Case {
        const char* what;
        TickRecord (*tick)(int t);
    };
    const Case cases[] = {
        {"a stall's 250 effects steps", [](int t) {
             TickRecord tick = paced_tick(t);
             if (t == 150) tick.steps = MAX_EFFECTS_STEPS_PER_TICK;
             return tick;
         }},
        {"a million points", [](int t) {
             TickRecord tick = paced_tick(t);
             if (t == 150) tick.points = 1000000;
             return tick;
         }},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = timer_clocked_game(2, 300, c.tick);
        play_back(bytes);
        EXPECT_EQ(replay_result().first_difference, std::nullopt) << c.what;
        EXPECT_FALSE(replay_result().stopped_early) << c.what;
        EXPECT_EQ(game.score, recorded_score_) << c.what;
    }
}

TEST_F(ReplaySessionTest, APlaybackRefusesWorkOutOfProportionToItsPlayTime)
{
    // Ticks come every 6400 / width ms, the effects clock gives 25 steps a second: at 640 pixels wide one
    // step every fourth tick. A playback runs up to four times that, and one stall's 250 steps on top.
    struct Case {
        const char* what;
        int width;
        int ticks;
        int steps;           // on every `every`-th tick
        int every;
        int steps_last_tick;  // on the last tick instead
        bool accepted;
    };
    const Case cases[] = {
        {"the effects clock's pace", 640, 1000, 1, 4, 0, true},
        {"four times the pace, and a stall at the end: the bound", 640, 1000, 1, 1, 251, true},
        {"one step more", 640, 1000, 1, 1, 252, false},
        {"a stall in a game of one tick", 640, 1, 0, 1, 250, true},
        {"a tick of a hundred thousand steps", 640, 1000, 1, 4, 100000, false},
        {"a hundred thousand steps in every tick", 640, 1000, 100000, 1, 100000, false},
        {"a step every tick at the widest size (1 ms ticks)", 6400, 1000, 1, 1, 1, false},
        {"a step every tick at the narrowest size (20 ms ticks)", 320, 1000, 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        Recording r;
        r.header = ReplayHeader{2, c.width, 480, 0, END_ABANDONED, 1u, 1u,
                                static_cast<std::uint32_t>(c.ticks), 0, CHECKPOINT_INTERVAL, 0};
        for (int t = 0; t < c.ticks; t++) {
            const int steps = t + 1 == c.ticks ? c.steps_last_tick : (t % c.every == 0 ? c.steps : 0);
            append_tick(&r.records, TickRecord{0, steps, 0});
            if ((t + 1) % CHECKPOINT_INTERVAL == 0) r.checkpoints.push_back(0);
        }
        r.end_hash = 0;
        std::vector<std::uint8_t> bytes;
        encode_recording(r, &bytes);
        ASSERT_TRUE(replace_file("crafted.vxr", bytes.data(), bytes.size(), 0644));
        replay_session = ReplaySession{};
        std::string why;
        const bool accepted = replay_open("crafted.vxr", &why);
        EXPECT_EQ(accepted, c.accepted) << c.what << ": " << why;
        EXPECT_EQ(replay_playing(), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(why.rfind("asks for more effects steps than its play time allows (", 0), 0u) << c.what << ": " << why;
        }
    }
    replay_session = ReplaySession{};
}

TEST_F(ReplaySessionTest, TheGameWritesItsLastRecordingAndTheNamedOne)
{
    replay_record_next_game_to("shared.vxr");
    const std::vector<std::uint8_t> bytes = record_game(200);
    Recording last, shared;
    std::string why;
    ASSERT_TRUE(read_recording_file("replays/last.vxr", &last, &why)) << why;
    ASSERT_TRUE(read_recording_file("shared.vxr", &shared, &why)) << why;
    EXPECT_EQ(last.records, shared.records);
    EXPECT_EQ(replay_session.record_path, "");  // -record names the next game only
    // No temporary file is left beside it: the folder holds the recording alone.
    int entries = 0;
    if (DIR* folder = opendir("replays")) {
        while (const dirent* entry = readdir(folder)) entries += entry->d_name[0] != '.';
        closedir(folder);
    }
    EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace vexmoor::test
