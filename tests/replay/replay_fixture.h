// replay_fixture.h -- games recorded and played back tick by tick, as play runs them, in a scratch working
// folder: a deterministic player of its own, uneven effects ticks and timer points (and the counters a long
// stop leaves), and a playback whose live input differs from the recording's.
// Built on GoogleTest.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "replay/replay_local.h"
#include "tests/game/test_world_fixture.h"
#include "tests/replay/random_player.h"

namespace vexmoor::test {

// A scratch working directory for the files a recording writes.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/vexmoor-replay-test.XXXXXX";
        path_ = mkdtemp(pattern);
        old_ = getcwd(nullptr, 0);
        EXPECT_EQ(chdir(path_.c_str()), 0);
    }
    ~ScratchFolder()
    {
        EXPECT_EQ(chdir(old_), 0);
        std::free(old_);
        std::system(("rm -rf '" + path_ + "'").c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::string path_;
    char* old_;
};

using Player = RandomPlayer;

// Before one tick of a recorded game the counters hold what a long stop of the process left in them.
struct Stall {
    int tick = -1;  // none
    int effects_ticks = 0;
    int second_points = 0;
};

class ReplayGameTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        replay_session = ReplaySession{};
        second_points = 0;
    }
    void TearDown() override
    {
        replay_session = ReplaySession{};
        second_points = 0;
        WorldTest::TearDown();
    }

    // The end of play as the game loop has it: a game that did not end by the death countdown was left
    // by Escape, which sets game_over too. end_points: the second timer's points that landed after the
    // last tick.
    static void end_play(int end_points)
    {
        const bool abandoned = !game.game_over;
        game.game_over = -1;
        second_points = end_points;
        finish_play(abandoned);
    }

    // Records a game of at most `ticks` ticks with a random player, uneven effects ticks (extra_steps more
    // in every tick), a point now and then, and end_points points landing after the last tick; returns the
    // file written.
    std::vector<std::uint8_t> record_game(int ticks, const Stall& stall = Stall{}, int extra_steps = 0,
                                          int end_points = 0)
    {
        replay_session.record_games = true;
        set_rand_state(777);
        replay_start_game();
        reset_game();
        for (int i = 0; i < 40; i++) vexmoor::rand();  // the opening draws for its wipes
        replay_opening_done();
        Player player;
        for (int t = 0; t < ticks && !game.game_over; t++) {
            player.press_keys();
            effects_ticks = extra_steps + (t % 4 == 0) + (t % 97 == 0 ? 6 : 0);
            second_points = t % 100 == 50;
            if (t == stall.tick) {
                effects_ticks = stall.effects_ticks;
                second_points = stall.second_points;
            }
            run_world_tick();
        }
        score_at_last_tick_ = game.score;
        end_play(end_points);
        recorded_score_ = game.score;
        EXPECT_TRUE(replay_session.file_ready);
        return replay_session.file;
    }

    // The recording in bytes, with one point more before tick tampered_tick + 1 (none when -1).
    static std::vector<std::uint8_t> tampered(const std::vector<std::uint8_t>& bytes, int tampered_tick)
    {
        Recording r;
        std::string why;
        EXPECT_TRUE(decode_recording(bytes.data(), bytes.size(), &r, &why)) << why;
        std::vector<std::uint8_t> records;
        std::size_t pos = 0;
        for (int t = 0; t < static_cast<int>(r.header.ticks); t++) {
            TickRecord tick{};
            EXPECT_TRUE(read_tick(r.records.data(), r.records.size(), &pos, &tick));
            if (t == tampered_tick) tick.points += 1;
            append_tick(&records, tick);
        }
        r.records = records;
        std::vector<std::uint8_t> changed;
        encode_recording(r, &changed);
        return changed;
    }

    // Takes bytes as the recording that the next game plays back.
    static void load_playback(const std::vector<std::uint8_t>& bytes)
    {
        replay_session = ReplaySession{};
        std::string why;
        ASSERT_TRUE(decode_recording(bytes.data(), bytes.size(), &replay_session.recording, &why)) << why;
        replay_session.play_back = true;
    }

    // Plays bytes back (with one point more before tick tampered_tick + 1 unless it is -1) with other live
    // input than the recording had; see run_playback. replay_result tells the outcome.
    static void play_back(const std::vector<std::uint8_t>& bytes, int tampered_tick = -1, std::uint32_t stop_at = 0,
                          std::uint32_t quit_at = 0, int live_end_points = 0)
    {
        load_playback(tampered_tick < 0 ? bytes : tampered(bytes, tampered_tick));
        run_playback(stop_at, quit_at, live_end_points);
    }

    // Runs the game of the recording taken for playback with other live input than the recording had,
    // left (as by Escape) after stop_at ticks, or as the game loop leaves it on a quit request that arrives
    // during tick quit_at, before its effects steps (0: neither); live_end_points land after its last tick.
    static void run_playback(std::uint32_t stop_at = 0, std::uint32_t quit_at = 0, int live_end_points = 0)
    {
        set_rand_state(1);  // wherever the title screen left it
        replay_start_game();
        reset_game();
        vexmoor::rand();  // a shorter opening this time
        replay_opening_done();
        Player other;
        other.state = 999;
        while (!game.game_over && !replay_ticks_exhausted() &&
               (stop_at == 0 || replay_result().ticks_run < stop_at) && !close_requested) {
            other.press_keys();
            effects_ticks = other.next() & 7;
            second_points = other.next() & 1;
            close_requested = replay_result().ticks_run + 1 == quit_at;
            run_world_tick();
        }
        close_requested = 0;
        end_play(live_end_points);
    }

    int score_at_last_tick_ = 0;  // of the game recorded last
    int recorded_score_ = 0;
    ScratchFolder folder_;
};

}  // namespace vexmoor::test
