// video_renderer.h -- the videos of the hall of fame's best games, made in the background: a game that
// enters the first places of a table (all-time of its size, or its date's) is queued, and a fixed number
// of renderers each run the game's -video on one recording at a time, in a process of its own with limits
// (server/game_process.h), into a hidden temporary that is put in place whole (server/video_library.h).
// A submission never waits for it; a render that fails is logged and not tried again by this process.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "server/game_process.h"
#include "server/score_store.h"
#include "server/server_config.h"
#include "server/video_library.h"

namespace vexmoor::scores {

// Whether a row in place `place` of its table (from 1) is to be rendered now: it is among the first
// `places`, has no video yet, and this process has not queued, rendered or failed it before.
bool wants_video(std::int64_t place, int places, bool has_video, bool seen_before);

// The limits of one render: processor time for its play time at its size (a second of processor for
// each second of play at 640 x 480, in proportion to the pixels; the game renders about five times as
// fast, see docs/measurements.md) besides the base, wall time four times that and two minutes (it runs
// at the lowest priority), memory, and a file size of 16 MB and 1 MB a second of play at 640 x 480 (in
// proportion to the pixels; the game writes about 0.2 MB).
GameLimits render_limits(const VideoSettings& settings, const ScoreRow& row);

struct RenderCounts {
    int rendered = 0;  // put in place
    int failed = 0;    // logged, not tried again by this process
    int gone = 0;      // the row was removed before or while it was rendered
};

class VideoRenderer {
public:
    // game: the program, environment and work area the renders run with (the verifier's); log: where
    // each render's outcome goes (nullptr: nowhere).
    VideoRenderer(ScoreStore& store, const VideoLibrary& library, const VideoSettings& settings,
                  const VerifierSettings& game, std::FILE* log);
    ~VideoRenderer();
    VideoRenderer(const VideoRenderer&) = delete;
    VideoRenderer& operator=(const VideoRenderer&) = delete;

    // Starts the renderers; with catch_up, a thread first sweeps what a killed process left (temporaries,
    // videos of removed rows) and queues every leading row that lacks a video. Nothing with 0 renderers.
    void start(bool catch_up);
    // A newly stored row with its place in its table: queued when it wants a video. Never waits.
    void offer(const ScoreRow& row, std::int64_t place);
    // Kills the renders under way (their temporaries removed) and ends the renderers. Once only.
    void stop();
    // For the render-videos command: queues every leading row lacking a video, renders them all and
    // gives the counts, with how many already had one in *present.
    RenderCounts render_missing(int* present);

    RenderCounts counts();

private:
    void catch_up();
    int queue_missing();
    void work();
    void render(const ScoreRow& row);
    // A video put in place in seconds: counted, unless its row went meanwhile (then it goes too).
    void published(const ScoreRow& row, double seconds);
    void note(const char* format, ...) __attribute__((format(printf, 2, 3)));

    ScoreStore& store_;
    const VideoLibrary& library_;
    VideoSettings settings_;
    GameRun game_;

    std::mutex mutex_;  // guards what follows
    std::condition_variable changed_;
    std::deque<ScoreRow> queue_;
    std::unordered_set<std::int64_t> seen_;  // queued, rendered or failed by this process
    int busy_ = 0;
    bool stopping_ = false;
    RenderCounts counts_;

    int stop_fd_ = -1;  // readable once stopping: every render under way is killed
    std::FILE* log_;
    std::thread catch_up_thread_;
    std::vector<std::thread> workers_;
};

}  // namespace vexmoor::scores
