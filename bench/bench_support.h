// bench_support.h -- what the benchmarks share: a real screen mode of a chosen size and the data file.
// Built on Google Benchmark.
#pragma once

#include <allegro.h>

namespace vexmoor::bench {

// Sets a windowed 16-bit (or 15-bit) mode of w x h unless it is already set; false when it cannot. With
// pages > 1 the virtual screen is that many screens tall, where the flipping strategies find their pages.
bool use_mode(int w, int h, int depth = 16, int pages = 1);
// Loads demo.dat once and sets vexmoor::datafile.
DATAFILE* use_datafile();

}  // namespace vexmoor::bench
