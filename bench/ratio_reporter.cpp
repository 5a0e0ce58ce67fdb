// ratio_reporter.cpp -- works out the ratios of the benchmark run from its CPU times (medians of the
// repetitions) and prints them after the usual console report.
// Built on Google Benchmark.
#include "bench/ratio_reporter.h"

#include <cstdio>

namespace vexmoor::bench {

namespace {

constexpr double FRAME_SECONDS_60HZ = 1.0 / 60.0;
// Each size is spelled as the library joins a benchmark's two arguments, so it can be appended to
// a name to form a key. It has to match the registered arguments exactly, or its column silently
// disappears.
const std::vector<const char*> THREE_SIZES = {"640/480", "1024/768", "1920/1080"};
const std::vector<const char*> TWO_SIZES = {"640/480", "1920/1080"};

// Uses only the function name and arguments, leaving out suffixes the library adds to the full
// name, such as a fixed iteration count. BM_ScreenshotHold, registered with 20 iterations, is thus
// still found as "BM_ScreenshotHold/640/480".
std::string key_of(const benchmark::BenchmarkReporter::Run& run)
{
    return run.run_name.args.empty() ? run.run_name.function_name
                                     : run.run_name.function_name + "/" + run.run_name.args;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A failed run has no usable time; without an entry, the rows that need it are left out.
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool single = run.run_type == Run::RT_Iteration;
        const std::string key = key_of(run);
        // Means and deviations are dropped. A single run counts only while no median is stored for
        // its key; the lookup creates a false entry the first time. Later repetitions overwrite
        // earlier ones until the median replaces them.
        if (!median && !(single && !is_median_[key])) continue;
        // The adjusted time is per iteration in the benchmark's own unit, and the multiplier is
        // units per second: 250 microseconds / 1e6 = 0.00025 s. Benchmarks reported in different
        // units can then be divided by each other.
        seconds_[key] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        is_median_[key] = median;
    }
}

// Throws when either key is missing, so callers check both with has() first.
double RatioReporter::ratio(const std::string& slow, const std::string& fast) const
{
    return seconds_.at(slow) / seconds_.at(fast);
}

// Builds each size's line before printing it and holds the header back until a line has a figure,
// so a run without game frames prints no empty table.
void RatioReporter::print_frame_shares()
{
    const char* strategies[] = {"double_buffered", "page_flipping", "dirty_rectangles"};
    bool header = false;
    for (const char* size : THREE_SIZES) {
        std::string line = std::string("  ") + size;
        // Pads to the width of the header's first column, two spaces plus 12 characters.
        line.resize(14, ' ');
        bool any = false;
        for (const char* strategy : strategies) {
            const std::string key = std::string("BM_GameFrame/") + strategy + "/" + size;
            char cell[32];
            if (has(key)) {
                // 17 characters plus the percent sign fill an 18-wide column. A frame of 4.2 ms
                // gives 0.0042 * 60 = 25.2%.
                std::snprintf(cell, sizeof cell, "%17.1f%%", 100.0 * seconds_.at(key) / FRAME_SECONDS_60HZ);
                any = true;
            } else {
                std::snprintf(cell, sizeof cell, "%18s", "-");
            }
            line += cell;
        }
        const std::string dirty = std::string("BM_GameFrame/dirty_rectangles/") + size;
        const std::string dbl = std::string("BM_GameFrame/double_buffered/") + size;
        // Below 1.00, dirty rectangles took less CPU time than double buffering.
        if (has(dirty) && has(dbl)) {
            char cell[32];
            std::snprintf(cell, sizeof cell, "%18.2f", ratio(dirty, dbl));
            line += cell;
        }
        if (!any) continue;
        if (!header) {
            std::printf("\nWhole game frame (world ticks, effects steps, present_frame on the real screen),\n"
                        "CPU time as a share of a 60 Hz frame:\n");
            std::printf("  %-12s%18s%18s%18s%18s\n", "size", "double buffered", "page flipping",
                        "dirty rectangles", "dirty / double");
            header = true;
        }
        std::printf("%s\n", line.c_str());
    }
}

// An empty size adds no slash, so the key is the bare name of a benchmark without arguments. With
// 300 microseconds for slow and 100 for fast, the cell reads 3.00.
void RatioReporter::print_ratio_rows(const char* title, const char* slow, const char* fast,
                                     const std::vector<const char*>& sizes)
{
    std::string line;
    for (const char* size : sizes) {
        const std::string s = std::string(slow) + (*size ? "/" : "") + size;
        const std::string f = std::string(fast) + (*size ? "/" : "") + size;
        if (!has(s) || !has(f)) continue;
        char cell[64];
        std::snprintf(cell, sizeof cell, "  %s %.2f", *size ? size : "", ratio(s, f));
        line += cell;
    }
    // A title appears only if at least one size had both times, which keeps filtered runs short.
    if (!line.empty()) std::printf("%s:%s\n", title, line.c_str());
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    if (seconds_.empty()) return;
    bool medians = false;
    // One median is enough to label the whole report as medians.
    for (const auto& [key, median] : is_median_) medians = medians || median;
    std::printf("\nRatios of CPU times from this run (%s):\n",
                medians ? "medians of the repetitions" : "single runs; repeat for medians");
    print_frame_shares();
    std::printf("\n");
    print_ratio_rows("present_frame on a memory screen, dirty rectangles / double buffered",
                     "BM_PresentFrame/dirty_rectangles", "BM_PresentFrame/double_buffered", THREE_SIZES);
    print_ratio_rows("Fire diffusion, cell by cell / game's pass (x faster)", "BM_DiffuseCellByCell",
                     "BM_DiffuseFast", TWO_SIZES);
    print_ratio_rows("Fire drawing, library additive blender through draw_trans_sprite / game's drawing",
                     "BM_ParticleDrawLibrary/trans_sprite", "BM_ParticleDraw", TWO_SIZES);
    print_ratio_rows("Fire drawing, library additive blender pixel by pixel / game's drawing",
                     "BM_ParticleDrawLibrary/trans_pixels", "BM_ParticleDraw", TWO_SIZES);
    print_ratio_rows("Metaball field image, plain formula / game's fast path", "BM_FieldPlain", "BM_FieldFast",
                     {""});
    print_ratio_rows("Metaball clusters drawn, library's two blenders / game's one pass", "BM_MetaballDrawLibrary",
                     "BM_MetaballDraw", {""});
    print_ratio_rows("F12: the main loop held by a screenshot / present_frame on a memory screen, double buffered",
                     "BM_ScreenshotHold", "BM_PresentFrame/double_buffered", TWO_SIZES);
    print_ratio_rows("World tick while recording / world tick", "BM_WorldTick/recording", "BM_WorldTick/plain",
                     THREE_SIZES);
    // This reads as a fraction, not a speedup: 0.05 means recording's own work equals 5% of a
    // plain tick.
    print_ratio_rows("Recording's own work for a tick / world tick", "BM_RecordingAlone", "BM_WorldTick/plain",
                     THREE_SIZES);
    std::fflush(stdout);
}

}  // namespace vexmoor::bench
