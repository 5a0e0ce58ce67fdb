// bench_main.cpp -- main for the benchmarks: initialises the library (under an X server), then runs them
// and prints the ratios between them.
// Built on Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/bench_support.h"
#include "bench/ratio_reporter.h"

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "The benchmarks need an X display, e.g. xvfb-run -s '-screen 0 1920x1200x24'.\n");
        return 1;
    }
    allegro_init();
    install_keyboard();
    install_timer();
    if (!vexmoor::bench::use_default_mode()) {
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
