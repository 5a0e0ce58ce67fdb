// video_renderer.cpp -- the queue of rows waiting for a video, the renderers that take them one at a
// time, and one render: the recording read from the store, the game's -video run with the render's
// limits, its end line read, the temporary put in place, and the row looked up once more (an operator may
// have removed it meanwhile).
#include "server/video_renderer.h"

#include <signal.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "server/page.h"
#include "server/recording_facts.h"
#include "server/verifier.h"

namespace vexmoor::scores {

namespace {

// Pixel count at which the per-second allowances below apply unscaled; render_limits scales them
// up for larger games.
constexpr double REFERENCE_PIXELS = 640.0 * 480.0;
constexpr double CPU_PER_PLAY_SECOND = 1.0;          // at 640 x 480: the game needs about 0.18
constexpr long long FILE_BASE_BYTES = 16LL << 20;
constexpr double FILE_BYTES_PER_PLAY_SECOND = 1 << 20;  // at 640 x 480: the game writes about 0.2 MB
constexpr int GAME_OVER_SECONDS = 3;                    // the box the video ends with
constexpr int WALL_BASE_SECONDS = 120;
constexpr int WALL_PER_CPU_SECOND = 4;

using Clock = std::chrono::steady_clock;

std::string signal_text(int signal)
{
    // sigabbrev_np gives the name without its prefix ("SEGV" for SIGSEGV) and null for a number it
    // does not know.
    const char* abbrev = sigabbrev_np(signal);
    return abbrev ? std::string("SIG") + abbrev : "signal " + std::to_string(signal);
}

// The last line of text that is not the game's progress; at most 200 bytes.
std::string last_words(const std::string& text)
{
    std::string last;
    std::size_t from = 0;
    while (from < text.size()) {
        // Splitting at carriage returns as well separates progress that is rewritten on one
        // terminal line from a message that follows it.
        std::size_t to = text.find_first_of("\r\n", from);
        if (to == std::string::npos) to = text.size();
        const std::string line = text.substr(from, to - from);
        if (!line.empty() && line.find("% at ") == std::string::npos) last = line;
        from = to + 1;
    }
    if (last.size() > 200) last.resize(200);
    return last;
}

// Why a render that ran did not give a video of the row; empty when it did.
std::string failure(const GameEnd& end, const GameLimits& limits, const ScoreRow& row, bool written)
{
    // The timeout is tested before the signals, so that a run ended for its wall time is not
    // reported as a crash or as out of processor time.
    if (end.timed_out) return "it took longer than " + std::to_string(limits.wall_seconds) + " s";
    if (WIFSIGNALED(end.status)) {
        const int signal = WTERMSIG(end.status);
        // The kernel sends SIGXCPU at the soft processor limit and SIGKILL at the hard one, so
        // both are read as the time being used up.
        if (signal == SIGXCPU || signal == SIGKILL)
            return "it used up its processor time (" + std::to_string(limits.cpu_seconds) + " s)";
        if (signal == SIGXFSZ) return "the video grew past its largest size (" + std::to_string(limits.file_bytes) + " bytes)";
        return "the game crashed (" + signal_text(signal) + ")";
    }
    const int code = WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1;
    const Verdict verdict = read_verdict(end.recording, end.out, end.err, end.status);
    // A clean exit is not enough: the game must also report that the replay matched, and its score
    // and ticks are then compared with the row's.
    if (code != 0 || verdict.kind != Verdict::Kind::MATCHES) {
        const std::string said = last_words(end.err.empty() ? end.out : end.err);
        return "the game ended with exit code " + std::to_string(code) + (said.empty() ? "" : ": " + said);
    }
    if (verdict.score != row.score || verdict.ticks != row.ticks) return "the game played a game other than the row's";
    if (!written) return "the game wrote no video";
    return "";
}

void remove_temporaries(const std::string& temporary, pid_t game)
{
    std::remove(temporary.c_str());
    // The game's unfinished file is named after the temporary and the game's own process id, as in
    // "NAME.webm.4250.new". Without a process id there is no such name to build.
    if (game > 0) std::remove((temporary + "." + std::to_string(game) + ".new").c_str());  // the game's own
}

}  // namespace

bool wants_video(std::int64_t place, int places, bool has_video, bool seen_before)
{
    // Places count from 1, so a place of 0 or below never qualifies.
    return place >= 1 && place <= places && !has_video && !seen_before;
}

GameLimits render_limits(const VideoSettings& settings, const ScoreRow& row)
{
    // The extra seconds cover the closing box and one more for rounding. 100 s of play counts as
    // 104 s.
    const double play_seconds = double(play_time_ms(row.ticks, row.width)) / 1000.0 + GAME_OVER_SECONDS + 1;
    // Games smaller than 640 x 480 keep the full allowance; one of 1280 x 960 gets four times as
    // much.
    const double size = std::max(1.0, double(row.width) * double(row.height) / REFERENCE_PIXELS);
    GameLimits limits;
    // Adding 0.999 before the cut to a whole number rounds a part of a second up. With a base of
    // 30 s, 104 s at 640 x 480 gives 134 s of processor time, hence 120 + 4 * 134 = 656 s of wall
    // time below.
    limits.cpu_seconds = settings.cpu_base_seconds + long(play_seconds * size * CPU_PER_PLAY_SECOND + 0.999);
    limits.memory_mb = settings.memory_mb;
    limits.file_bytes = FILE_BASE_BYTES + (long long)(play_seconds * size * FILE_BYTES_PER_PLAY_SECOND);
    limits.wall_seconds = int(std::min<long>(WALL_BASE_SECONDS + WALL_PER_CPU_SECOND * limits.cpu_seconds, 1L << 30));
    return limits;
}

VideoRenderer::VideoRenderer(ScoreStore& store, const VideoLibrary& library, const VideoSettings& settings,
                             const VerifierSettings& game, std::FILE* log)
    : store_(store), library_(library), settings_(settings), log_(log)
{
    // Only what all renders share is set here; render() copies game_ and adds the arguments and
    // limits of its row.
    game_.program = game.program;
    game_.env = game.env;
    game_.work_area = game.work_area;
    stop_fd_ = eventfd(0, EFD_CLOEXEC);
    game_.stop_fd = stop_fd_;
}

VideoRenderer::~VideoRenderer()
{
    stop();
    if (stop_fd_ >= 0) close(stop_fd_);
}

void VideoRenderer::note(const char* format, ...)
{
    if (!log_) return;
    // A longer message is cut to fit. The line is written with a single call, so that lines from
    // several threads do not mix. Some callers hold mutex_, so this method must not lock it.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(log_, "vexmoor-scores: %s\n", line);
    std::fflush(log_);
}

void VideoRenderer::start(bool catch_up)
{
    if (settings_.renderers <= 0) return;
    if (catch_up) {
        catch_up_thread_ = std::thread([this] { this->catch_up(); });
    }
    // The renderers do not wait for the catch-up thread; they sleep until it or offer() queues
    // something.
    for (int i = 0; i < settings_.renderers; i++) workers_.emplace_back([this] { work(); });
}

void VideoRenderer::catch_up()
{
    // A StoreError leaving the thread's function would end the whole process. Caught here, it only
    // ends the catch-up, and the renderers go on serving offer().
    try {
        if (const int swept = library_.sweep_temporaries(); swept > 0)
            note("removed %d unfinished videos left by a process that was stopped or killed", swept);
        if (const int orphans = library_.sweep_orphans([this](std::int64_t id) { return store_.row(id); }); orphans > 0)
            note("removed %d videos whose scores are gone", orphans);
        if (const int queued = queue_missing(); queued > 0) note("%d videos of the best games are missing: rendering them", queued);
    } catch (const StoreError& e) {
        note("the videos that are missing could not be looked up: %s", e.what());
    }
}

int VideoRenderer::queue_missing()
{
    // The store is asked before the lock is taken, so a slow lookup does not hold up offer() or
    // the renderers.
    const std::vector<PlacedRow> leaders = store_.leaders(settings_.places);
    int queued = 0;
    std::lock_guard lock(mutex_);
    for (const PlacedRow& p : leaders) {
        if (!wants_video(p.place, settings_.places, library_.has(p.row), seen_.contains(p.row.id))) continue;
        // The limit is tested before the row enters seen_, so rows left out here can still be
        // taken later.
        if (queue_.size() >= settings_.queue) break;
        seen_.insert(p.row.id);
        queue_.push_back(p.row);
        queued++;
    }
    changed_.notify_all();
    return queued;
}

void VideoRenderer::offer(const ScoreRow& row, std::int64_t place)
{
    if (settings_.renderers <= 0) return;
    {
        std::lock_guard lock(mutex_);
        // The row is taken as having no video without looking at the disk; render() checks that
        // before it starts the game.
        if (stopping_ || !wants_video(place, settings_.places, false, seen_.contains(row.id))) return;
        // A full queue turns the row away instead of waiting. It stays out of seen_, and a later
        // start's catch-up finds it if it is still among the leaders.
        if (queue_.size() >= settings_.queue) {
            note("the video of score %lld waits for the next start: %zu videos are queued already",
                 static_cast<long long>(row.id), queue_.size());
            return;
        }
        seen_.insert(row.id);
        queue_.push_back(row);
    }
    changed_.notify_one();
}

void VideoRenderer::work()
{
    for (;;) {
        ScoreRow row;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping comes before the queue: rows still waiting are dropped, not rendered first.
            if (stopping_) return;
            row = std::move(queue_.front());
            queue_.pop_front();
            // Raised under the same lock that takes the row out, so render_missing never sees an
            // empty queue and no busy renderer while a row is in hand.
            busy_++;
        }
        // Runs without the lock, so that several renderers can work at once and offer() is not
        // held up.
        render(row);
        {
            std::lock_guard lock(mutex_);
            busy_--;
        }
        // Wakes render_missing as well, which waits on the same condition for the last renderer to
        // finish.
        changed_.notify_all();
    }
}

void VideoRenderer::render(const ScoreRow& row)
{
    const long long id = row.id;
    // The video may have appeared since the row was queued; nothing is counted then.
    if (library_.has(row)) return;
    std::optional<std::string> recording;
    try {
        recording = store_.recording(row.id);
    } catch (const StoreError& e) {
        note("the video of score %lld could not be rendered: %s; it is tried again at the next start", id, e.what());
        std::lock_guard lock(mutex_);
        counts_.failed++;
        return;
    }
    if (!recording) {
        std::lock_guard lock(mutex_);
        counts_.gone++;
        return;
    }
    GameRun run = game_;
    // The name depends on the row and this process alone. Two renderers do not meet on it because
    // seen_ lets a row into the queue only once.
    const std::string temporary = library_.temporary_of(row, long(getpid()));
    run.args = {"-replay", "{recording}", "-video", temporary};
    run.limits = render_limits(settings_, row);
    const auto start = Clock::now();
    const GameEnd end = run_game(run, *recording);
    // A render cut short by stop() is neither a failure nor logged; the row still lacks its video
    // for the next start to find.
    if (end.stopped) {
        remove_temporaries(temporary, end.pid);
        return;
    }
    std::string why = end.started ? failure(end, run.limits, row, access(temporary.c_str(), F_OK) == 0)
                                  : "the game cannot be started: " + end.problem;
    // publish runs only when the game's result was accepted. It may succeed and still fill why,
    // when only the folder's sync failed, and that is logged as a remark.
    if (why.empty() && library_.publish(temporary, row, &why)) {
        if (!why.empty()) note("the video of score %lld: %s", id, why.c_str());
        published(row, std::chrono::duration<double>(Clock::now() - start).count());
        return;
    }
    // After a failed publish the temporary is gone already, and removing it again does no harm;
    // the game's own file may still be there.
    remove_temporaries(temporary, end.pid);
    note("the video of score %lld could not be rendered: %s; it is tried again at the next start", id, why.c_str());
    std::lock_guard lock(mutex_);
    counts_.failed++;
}

void VideoRenderer::published(const ScoreRow& row, double seconds)
{
    // An operator may have removed the row while it was rendered; its video goes with it.
    std::optional<ScoreRow> now = row;
    try {
        // If the lookup fails, now keeps the copy of the row set above, so the video stays and
        // counts as rendered.
        now = store_.row(row.id);
    } catch (const StoreError&) {
        // Kept: the next start's sweep removes it if the row is gone.
    }
    std::lock_guard lock(mutex_);
    // The hash is compared too, because the id may meanwhile belong to a row with another
    // recording.
    if (!now || now->hash != row.hash) {
        library_.remove(row);
        counts_.gone++;
        return;
    }
    counts_.rendered++;
    note("rendered the video of score %lld (%s of play at %d x %d) in %.1f s", static_cast<long long>(row.id),
         play_time(row.ticks, row.width).c_str(), row.width, row.height, seconds);
}

void VideoRenderer::stop()
{
    {
        std::lock_guard lock(mutex_);
        // Makes a second call harmless, such as the destructor's after render_missing has already
        // stopped everything.
        if (stopping_) return;
        stopping_ = true;
    }
    changed_.notify_all();
    const std::uint64_t one = 1;
    // An eventfd takes exactly eight bytes, and a nonzero count makes it readable for the renders
    // watching it. The condition variable alone would reach only the renderers that are idle.
    if (stop_fd_ >= 0 && write(stop_fd_, &one, sizeof one) < 0) note("the renders under way could not be told to stop");
    // The catch-up is not interrupted, so stop() waits for its sweeps and lookups to end. The
    // mutex must be free here, since the threads being joined still need it.
    if (catch_up_thread_.joinable()) catch_up_thread_.join();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
}

RenderCounts VideoRenderer::render_missing(int* present)
{
    // Videos already there are counted before anything is rendered, so that new ones do not slip
    // into *present. A StoreError from here or the sweeps goes to the caller.
    const std::vector<PlacedRow> leaders = store_.leaders(settings_.places);
    *present = int(std::count_if(leaders.begin(), leaders.end(), [this](const PlacedRow& p) { return library_.has(p.row); }));
    library_.sweep_temporaries();
    library_.sweep_orphans([this](std::int64_t id) { return store_.row(id); });
    // The queue has to be filled before the wait below, which would otherwise find nothing to do
    // and return at once. start() gets false because the sweeps and the lookup are done here.
    queue_missing();
    start(false);
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopping_ || (queue_.empty() && busy_ == 0); });
    }
    stop();
    // Read after stop() has joined the renderers, so the counts are final.
    return counts();
}

RenderCounts VideoRenderer::counts()
{
    std::lock_guard lock(mutex_);
    return counts_;
}

}  // namespace vexmoor::scores
