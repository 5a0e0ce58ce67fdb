// test_replay_session.cpp -- a game recorded tick by tick plays back to the same world whatever the live
// keys, effects ticks and timer points do meanwhile; a changed recording is found at the first checkpoint
// after the change, and a recording of no ticks at its end; a game stopped for hours records what reads
// back; a playback whose effects steps are out of proportion to its play time is refused; the game's
// recordings are written (those of the high-score rows: test_best_replays).
// Built on GoogleTest.
#include <gtest/gtest.h>
#include <dirent.h>

#include <algorithm>
#include <optional>
#include <string>

#include "replay/replay_local.h"
#include "tests/replay/replay_fixture.h"

namespace vexmoor::test {
namespace {

using ReplaySessionTest = ReplayGameTest;

TEST_F(ReplaySessionTest, APlaybackReproducesTheRecordedWorldWhateverTheLiveInput)
{
    const std::vector<std::uint8_t> bytes = record_game(3000);
    const std::uint32_t ticks = replay_session.recording.header.ticks;
    ASSERT_GT(ticks, 100u);
    play_back(bytes);
    const PlaybackResult result = replay_result();
    EXPECT_EQ(result.first_difference, std::nullopt);
    EXPECT_FALSE(result.stopped_early);
    EXPECT_EQ(result.ticks_run, ticks);
    EXPECT_EQ(result.ticks_recorded, ticks);
    EXPECT_EQ(game.score, recorded_score_);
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
    int steering_ticks = 0;
    std::size_t pos = 0;
    for (std::uint32_t t = 0; t < recorded.header.ticks; t++) {
        TickRecord tick{};
        ASSERT_TRUE(read_tick(recorded.records.data(), recorded.records.size(), &pos, &tick));
        steering_ticks += (tick.controls & (CONTROL_LEFT | CONTROL_RIGHT)) != 0;
    }
    EXPECT_GT(steering_ticks, 100) << "the rebound keys steered the ship";
    settings = Settings{};
    play_back(bytes);
    EXPECT_EQ(replay_result().first_difference, std::nullopt);
    EXPECT_EQ(game.score, recorded_score_);
    settings = saved;
}

// The second timer's points that land after the last tick are counted when play ends; the recording keeps
// them, and its playback ends on the same score whatever lands live after its last tick.
TEST_F(ReplaySessionTest, PointsAfterTheLastTickCountAndPlayBack)
{
    struct Case {
        int recorded;  // points after the recorded game's last tick
        int live;      // points after the playback's last tick
    };
    const Case cases[] = {{1, 0}, {0, 1}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recorded << " recorded, " << c.live << " live");
        replay_session = ReplaySession{};
        const std::vector<std::uint8_t> bytes = record_game(400, Stall{}, 0, c.recorded);
        EXPECT_EQ(recorded_score_, score_at_last_tick_ + c.recorded);
        EXPECT_EQ(replay_session.recording.header.score, recorded_score_);
        EXPECT_EQ(replay_session.recording.header.end_points, c.recorded);
        play_back(bytes, -1, 0, 0, c.live);
        EXPECT_EQ(replay_result().first_difference, std::nullopt);
        EXPECT_EQ(game.score, recorded_score_);
    }
}

TEST_F(ReplaySessionTest, AChangedTickIsFoundAtTheFirstCheckpointAfterIt)
{
    const std::vector<std::uint8_t> bytes = record_game(1000);
    ASSERT_GT(replay_session.recording.header.ticks, 300u);
    play_back(bytes, 100);  // one point more before tick 101
    EXPECT_EQ(replay_result().first_difference, 128u);
    EXPECT_EQ(game.score, recorded_score_ + 1);
}

// A quit request stops the effects steps of the tick under way (after a stall they can be many).
TEST_F(ReplaySessionTest, AQuitThatCutsATicksEffectsShortKeepsRecordingsTrue)
{
    // Recorded while a quit request stood, every tick's steps were cut to none: the recording says so,
    // and plays back to the same world.
    close_requested = 1;
    const std::vector<std::uint8_t> cut = record_game(300, Stall{}, 2);
    close_requested = 0;
    const std::uint32_t cut_ticks = replay_session.recording.header.ticks;
    const std::vector<std::uint8_t> stepped = record_game(300, Stall{}, 2);
    play_back(cut);
    EXPECT_EQ(replay_session.first_difference, std::nullopt) << "the recording kept steps that never ran";
    EXPECT_EQ(replay_session.ticks_run, cut_ticks);

    // Played back, the tick whose steps were cut is another world than the recorded one: it is neither
    // counted nor compared, though it is a checkpoint's.
    play_back(stepped, -1, 0, 64);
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

TEST_F(ReplaySessionTest, AGameStoppedForHoursWritesARecordingThatPlaysBack)
{
    // A million effects ticks pile up in about eleven hours of a stopped process; the second timer's
    // points in eleven days.
    struct Case {
        const char* what;
        Stall stall;
    };
    const Case cases[] = {
        {"a million effects steps", {150, 1000000, 0}},
        {"a million points", {150, 0, 1000000}},
        {"both", {150, 1000000, 1000000}},
    };
    for (const Case& c : cases) {
        replay_session = ReplaySession{};  // the last case's playback is over
        const std::vector<std::uint8_t> bytes = record_game(300, c.stall);
        Recording back;
        std::string why;
        ASSERT_TRUE(decode_recording(bytes.data(), bytes.size(), &back, &why)) << c.what << ": " << why;
        std::size_t pos = 0;
        TickRecord tick{};
        for (int t = 0; t <= c.stall.tick; t++) ASSERT_TRUE(read_tick(back.records.data(), back.records.size(), &pos, &tick));
        // The fire catches up on ten seconds at most, not on the whole stop.
        EXPECT_EQ(tick.steps, std::min(c.stall.effects_ticks, MAX_EFFECTS_STEPS_PER_TICK)) << c.what;
        EXPECT_EQ(tick.points, c.stall.second_points) << c.what;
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
