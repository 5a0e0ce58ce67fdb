// replay_fixture.h -- games recorded and played back tick by tick, as play runs them, in a scratch working
// folder: a deterministic player of its own, recordings of formats 1 and 2 made to match (their points and
// effects steps of the test's choosing), and a playback whose live input and opening differ from the
// recording's.
// Built on GoogleTest.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/game_loop.h"
#include "replay/replay_format.h"
#include "replay/replay_session.h"
#include "tests/forge/forgery.h"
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

class ReplayGameTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        replay_session = ReplaySession{};
    }
    void TearDown() override
    {
        replay_session = ReplaySession{};
        WorldTest::TearDown();
    }

    // The end of play as the game loop has it: a game that did not end by the death countdown was left
    // by Escape, which sets game_over too.
    static void end_play()
    {
        const bool abandoned = !game.game_over;
        game.game_over = -1;
        finish_play(abandoned);
    }

    // Records a game of at most `ticks` ticks with a random player, after an opening of opening_draws
    // draws; returns the file written (format 3).
    std::vector<std::uint8_t> record_game(int ticks, int opening_draws = 5)
    {
        replay_session.record_games = true;
        set_rand_state(777);
        replay_start_game(NOT_DAILY);
        reset_game();
        replay_opening_begins();
        for (int i = 0; i < opening_draws; i++) vexmoor::rand();  // the opening draws for its wipes
        replay_opening_done();
        Player player;
        for (int t = 0; t < ticks && !game.game_over; t++) {
            player.press_keys();
            run_world_tick();
        }
        end_play();
        recorded_score_ = game.score;
        EXPECT_TRUE(replay_session.file_ready);
        return replay_session.file;
    }

    // A format 1 or 2 recording, made to match, of a game whose every tick hands the world what tick(t)
    // gives (controls, points, steps), with end_points after its last tick.
    std::vector<std::uint8_t> timer_clocked_game(int version, int ticks, TickRecord (*tick)(int t), int end_points = 0)
    {
        forge::ForgedGame forged;
        forged.version = version;
        forged.rand_at_start = 777;
        forged.opening_draws = 5;
        forged.end_points = end_points;
        for (int t = 0; t < ticks; t++) forged.ticks.push_back(tick(t));
        const Recording r = forge::play_to_match(forged);
        recorded_score_ = r.header.score;
        replay_session = ReplaySession{};
        std::vector<std::uint8_t> bytes;
        encode_recording(r, &bytes);
        return bytes;
    }

    // The recording in bytes with the controls of ticks from..to (inclusive) changed by flipping flip.
    static std::vector<std::uint8_t> tampered(const std::vector<std::uint8_t>& bytes, std::uint32_t from,
                                              std::uint32_t to, int flip)
    {
        Recording r;
        std::string why;
        EXPECT_TRUE(decode_recording(bytes.data(), bytes.size(), &r, &why)) << why;
        std::vector<int> controls;
        std::size_t pos = 0;
        while (pos < r.records.size()) {
            int c = 0;
            std::uint32_t length = 0;
            EXPECT_TRUE(read_run(r.records.data(), r.records.size(), &pos, &c, &length));
            controls.insert(controls.end(), length, c);
        }
        for (std::uint32_t t = from; t <= to && t < controls.size(); t++) controls[t] ^= flip;
        r.records.clear();
        for (std::size_t t = 0; t < controls.size();) {
            std::size_t end = t;
            while (end < controls.size() && controls[end] == controls[t]) end++;
            append_run(&r.records, controls[t], static_cast<std::uint32_t>(end - t));
            t = end;
        }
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

    // Plays bytes back with other live input than the recording had; see run_playback. replay_result
    // tells the outcome.
    static void play_back(const std::vector<std::uint8_t>& bytes, std::uint32_t stop_at = 0, std::uint32_t quit_at = 0)
    {
        load_playback(bytes);
        run_playback(stop_at, quit_at);
    }

    // Runs the game of the recording taken for playback with other live input than the recording had,
    // left (as by Escape) after stop_at ticks, or as the game loop leaves it on a quit request that arrives
    // during tick quit_at, before its effects steps (0: neither).
    static void run_playback(std::uint32_t stop_at = 0, std::uint32_t quit_at = 0)
    {
        set_rand_state(1);  // wherever the title screen left it
        replay_start_game(NOT_DAILY);
        reset_game();
        replay_opening_begins();
        vexmoor::rand();  // a shorter opening this time
        replay_opening_done();
        Player other;
        other.state = 999;
        while (!game.game_over && !replay_ticks_exhausted() &&
               (stop_at == 0 || replay_result().ticks_run < stop_at) && !close_requested) {
            other.press_keys();
            close_requested = replay_result().ticks_run + 1 == quit_at;
            run_world_tick();
        }
        close_requested = 0;
        end_play();
    }

    int recorded_score_ = 0;
    ScratchFolder folder_;
};

}  // namespace vexmoor::test
