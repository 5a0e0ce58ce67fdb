// bench_screenshot.cpp -- how long F12 holds the main loop: the frame copied and the thread that writes the
// PNG started (what draw_screen_note does for a screenshot asked for), at the screen's size. The writing
// itself runs beside the loop and is not timed.
// Built on Google Benchmark.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "present/present.h"

namespace vexmoor::bench {

namespace {

// The screenshots go into a folder of their own, removed afterwards; the player's pictures stay untouched.
class ScratchHome {
public:
    ScratchHome()
    {
        if (const char* home = std::getenv("HOME")) old_home_ = home;
        char name[] = "/tmp/vexmoor-bench-home.XXXXXX";
        path_ = mkdtemp(name);
        setenv("HOME", path_.c_str(), 1);
    }
    ~ScratchHome()
    {
        std::filesystem::remove_all(path_);
        setenv("HOME", old_home_.c_str(), 1);
    }
    // Removes the screenshots written so far.
    void empty() { std::filesystem::remove_all(path_ + "/Pictures"); }

private:
    std::string path_;
    std::string old_home_;
};

void BM_ScreenshotHold(benchmark::State& state)
{
    RangeMode mode(state);
    if (!mode.ok()) return;
    ScratchHome home;
    BITMAP* frame = create_bitmap(SCREEN_W, SCREEN_H);
    for (int y = 0; y < SCREEN_H; y++) hline(frame, 0, y, SCREEN_W - 1, makecol(y % 256, 128, 255 - y % 256));
    std::chrono::duration<double, std::milli> writing{0};
    for (auto _ : state) {
        take_screenshot();
        draw_screen_note(frame);  // copies the frame, starts the writer
        state.PauseTiming();
        const auto started = std::chrono::steady_clock::now();
        finish_screenshot();
        writing += std::chrono::steady_clock::now() - started;
        home.empty();
        state.ResumeTiming();
    }
    // What the writer still had to do once the loop went on: the folder, the colours, the PNG, the file.
    state.counters["writer_ms"] = writing.count() / static_cast<double>(state.iterations());
    destroy_bitmap(frame);
}
// Each iteration waits, untimed, for its PNG to be written (writer_ms), so the iterations are few and fixed.
BENCHMARK(BM_ScreenshotHold)->Args({640, 480})->Args({1920, 1080})->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace vexmoor::bench
