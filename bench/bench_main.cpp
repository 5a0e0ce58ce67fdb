// bench_main.cpp -- main for the benchmarks: initialises the library (under an X server), then runs them
// and prints the ratios between them.
// Built on Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/bench_support.h"
#include "bench/ratio_reporter.h"
#include "shell/shell.h"

namespace vexmoor::bench {

bool use_mode(int w, int h, int depth, int pages)
{
    const int virtual_h = pages > 1 ? pages * h : h;
    if (SCREEN_W == w && SCREEN_H == h && VIRTUAL_H == virtual_h && bitmap_color_depth(screen) == depth) return true;
    set_color_depth(depth);
    return set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, pages > 1 ? virtual_h : 0) == 0;
}

DATAFILE* use_datafile()
{
    static DATAFILE* loaded = nullptr;  // one copy for the whole run, released by the library at exit
    if (!loaded) loaded = load_datafile(VEXMOOR_BENCH_DATAFILE);
    vexmoor::datafile = loaded;
    return loaded;
}

}  // namespace vexmoor::bench

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "The benchmarks need an X display, e.g. xvfb-run -s '-screen 0 1920x1200x24'.\n");
        return 1;
    }
    allegro_init();
    install_keyboard();
    install_timer();
    if (!vexmoor::bench::use_mode(640, 480)) {
        std::fprintf(stderr, "Cannot set a 640 x 480 16-bit mode: %s\n", allegro_error);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    vexmoor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
