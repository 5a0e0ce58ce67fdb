// ratio_reporter.h -- the console report of the benchmarks followed by the ratios that matter, worked out
// from the CPU times of the same run: each strategy's whole game frame as a share of a 60 Hz frame, dirty
// rectangles against double buffering, each hand-written fast path against the plain way, and the main
// loop's hold by a screenshot against a frame.
// Built on Google Benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace vexmoor::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    // CPU seconds per iteration by "function/args"; the median of the repetitions when there were any.
    std::map<std::string, double> seconds_;
    std::map<std::string, bool> is_median_;

    bool has(const std::string& key) const { return seconds_.count(key) != 0; }
    double ratio(const std::string& slow, const std::string& fast) const;
    void print_frame_shares();
    void print_ratio_rows(const char* title, const char* slow, const char* fast,
                          const std::vector<const char*>& sizes);
};

}  // namespace vexmoor::bench
