// bench_random.cpp -- the cost of one draw from the game's generator, the baseline of every benchmark.
// Built on Google Benchmark.
#include <benchmark/benchmark.h>

#include "shell/shell.h"

static void BM_Rand(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(vexmoor::rand());
}
BENCHMARK(BM_Rand);
