// test_videos.cpp -- the hall of fame's videos apart from HTTP: which rows want a video (a table of
// cases), a render's limits against the game's measured speed, the videos' file names, the folder (a
// video put in place whole, the temporaries of dead renders and the videos of removed rows swept), and the
// renderers with stand-in games on a real store: the first 10 places of every table rendered and no
// others, a failed render logged and not tried again, a render killed when the server stops, and the
// video of a row removed mid-render removed too. Built on GoogleTest.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "server/score_store.h"
#include "server/video_library.h"
#include "server/video_renderer.h"
#include "tests/server/store_fixture.h"

namespace vexmoor::scores {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct WantCase {
    const char* what;
    std::int64_t place;
    bool has_video, seen;
    bool wanted;
};

TEST(VideoWantedTest, OnlyTheFirstTenPlacesWithoutAVideoNotTriedBefore)
{
    const WantCase cases[] = {
        {"the first place", 1, false, false, true},
        {"the tenth place", 10, false, false, true},
        {"the eleventh place", 11, false, false, false},
        {"no place", 0, false, false, false},
        {"a place that does not read", -1, false, false, false},
        {"the first place with its video", 1, true, false, false},
        {"the first place queued, rendered or failed before", 1, false, true, false},
        {"the tenth with its video and seen", 10, true, true, false},
    };
    for (const WantCase& c : cases) EXPECT_EQ(wants_video(c.place, 10, c.has_video, c.seen), c.wanted) << c.what;
}

// The game renders 640 x 480 at about 0.18 processor seconds a second of play and writes about 0.2 MB a
// second (docs/measurements.md), in proportion to the pixels: every limit leaves four times that or more.
TEST(VideoLimitsTest, LeaveRoomForTheGamesMeasuredSpeedAtEverySize)
{
    const VideoSettings settings;
    struct Size {
        int width, height;
        std::int64_t ticks;
    };
    const Size sizes[] = {{320, 200, 60000}, {640, 480, 679}, {640, 480, 900000}, {1920, 1200, 3600000}};
    for (const Size& s : sizes) {
        ScoreRow row;
        row.width = s.width;
        row.height = s.height;
        row.ticks = s.ticks;
        const double play = double(s.ticks) * (6400 / s.width) / 1000.0 + 3;
        const double pixels = std::max(1.0, double(s.width) * s.height / (640.0 * 480.0));
        const GameLimits limits = render_limits(settings, row);
        EXPECT_GE(limits.cpu_seconds, settings.cpu_base_seconds + 4 * 0.18 * play * pixels) << s.width << " " << s.ticks;
        EXPECT_GE(limits.wall_seconds, 2 * limits.cpu_seconds) << "it runs at the lowest priority";
        EXPECT_GE(double(limits.file_bytes), 4 * 0.2e6 * play * pixels) << s.width << " " << s.ticks;
        EXPECT_EQ(limits.memory_mb, settings.memory_mb);
    }
}

TEST(VideoNameTest, NamesAVideoByItsIdAndItsRecordingsHash)
{
    ScoreRow row;
    row.id = 42;
    row.hash = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(video_name(row), "42-0123456789abcdef.webm");
    EXPECT_EQ(video_name_id(video_name(row)), 42);
    const char* not_videos[] = {"42.webm", "42-0123456789abcdef.webm.123.new", ".42-0123456789abcde.render-7.webm",
                                "42-0123456789abcdeg.webm", "x-0123456789abcdef.webm", "0-0123456789abcdef.webm",
                                "42-0123456789abcdef0.webm", "-0123456789abcdef.webm", "42-0123456789abcdef.mkv"};
    for (const char* name : not_videos) EXPECT_FALSE(video_name_id(name)) << name;
}

TEST(VideoNameTest, KeepsTheVideosBesideASqliteFileOrWhereAPostgresServerStarts)
{
    EXPECT_EQ(default_video_folder("/var/lib/vexmoor-scores/scores.sqlite"), "/var/lib/vexmoor-scores/scores.sqlite-videos");
    EXPECT_EQ(default_video_folder("scores.sqlite"), "scores.sqlite-videos");
    EXPECT_EQ(default_video_folder("postgresql://scores@db/vexmoor"), (fs::current_path() / "videos").string());
    EXPECT_EQ(default_video_folder("postgres://db/vexmoor"), (fs::current_path() / "videos").string());
}

class VideoFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vexmoor-videos-test.XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static ScoreRow row(std::int64_t id, const std::string& hash)
    {
        ScoreRow r;
        r.id = id;
        r.hash = hash;
        return r;
    }
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    // The id of a process that has ended.
    static pid_t dead_process()
    {
        const pid_t child = fork();
        if (child == 0) _exit(0);
        waitpid(child, nullptr, 0);
        return child;
    }

    std::string folder_;
};

TEST_F(VideoFolderTest, PutsAWholeVideoInPlaceAndSweepsWhatDeadRendersLeft)
{
    const VideoLibrary library(folder_ + "/videos");
    std::string why;
    ASSERT_TRUE(library.prepare(&why)) << why;
    struct stat st {};
    ASSERT_EQ(stat(library.folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the videos' folder is its owner's";
    const ScoreRow a = row(1, "aaaaaaaaaaaaaaaaaaaa"), b = row(2, "bbbbbbbbbbbbbbbbbbbb");
    EXPECT_FALSE(library.has(a));
    const std::string temporary = library.temporary_of(a, getpid());
    EXPECT_TRUE(fs::path(temporary).filename().string().starts_with(".")) << "a temporary is hidden";
    write(temporary, "whole video");
    ASSERT_TRUE(library.publish(temporary, a, &why)) << why;
    EXPECT_TRUE(library.has(a));
    EXPECT_FALSE(fs::exists(temporary));
    std::uint64_t size = 0;
    const int fd = library.open(a, &size);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(size, 11u);
    close(fd);
    EXPECT_LT(library.open(b, &size), 0);

    // A render under way (this process's) keeps its temporaries; a dead one's go, the game's own too.
    const pid_t dead = dead_process();
    write(library.temporary_of(b, getpid()), "half");
    write(library.temporary_of(b, dead), "half");
    write(library.temporary_of(b, dead) + ".12345.new", "half");
    EXPECT_EQ(library.sweep_temporaries(), 2);
    EXPECT_TRUE(fs::exists(library.temporary_of(b, getpid())));
    EXPECT_FALSE(fs::exists(library.temporary_of(b, dead)));
    EXPECT_TRUE(library.has(a)) << "a video is no temporary";

    EXPECT_TRUE(library.remove(a));
    EXPECT_FALSE(library.has(a));
    EXPECT_FALSE(library.remove(a));
}

TEST_F(VideoFolderTest, SweepsTheVideosOfRowsThatAreGoneOrHoldAnotherRecording)
{
    const VideoLibrary library(folder_);
    const ScoreRow kept = row(1, "1111111111111111aa"), removed = row(2, "2222222222222222aa"),
                   restored = row(3, "3333333333333333aa"), now_at_3 = row(3, "4444444444444444aa");
    for (const ScoreRow& r : {kept, removed, restored}) write(library.path_of(r), "video");
    write(folder_ + "/notes.txt", "not a video");
    const auto row_of = [&](std::int64_t id) -> std::optional<ScoreRow> {
        if (id == 1) return kept;
        if (id == 3) return now_at_3;  // a restored database gave id 3 to another game
        return std::nullopt;
    };
    EXPECT_EQ(library.sweep_orphans(row_of), 2);
    EXPECT_TRUE(library.has(kept));
    EXPECT_FALSE(library.has(removed));
    EXPECT_FALSE(library.has(restored));
    EXPECT_TRUE(fs::exists(folder_ + "/notes.txt"));
}

// Renderers on a real store, with a stand-in game: a shell script given -replay FILE -video OUT.
class VideoRendererTest : public FreshStoreTest {
protected:
    void SetUp() override
    {
        FreshStoreTest::SetUp();
        char pattern[] = "/tmp/vexmoor-renderer-test.XXXXXX";
        work_ = mkdtemp(pattern);
        library_ = std::make_unique<VideoLibrary>(work_ + "/videos");
        std::string why;
        ASSERT_TRUE(library_->prepare(&why)) << why;
        game_.env = {"PATH=/usr/bin:/bin"};
        game_.work_area = work_;
        settings_.renderers = 2;
        settings_.cpu_base_seconds = 5;
    }
    void TearDown() override
    {
        FreshStoreTest::TearDown();
        fs::remove_all(work_);
    }

    // The stand-in game: body runs with the recording as $2 and the video to write as $4.
    void game(const std::string& body)
    {
        game_.program = work_ + "/game";
        std::ofstream(game_.program) << "#!/bin/sh\n" << body;
        chmod(game_.program.c_str(), 0755);
    }
    // A game that writes its video and says it matched, as the game does for a row of score 7, 9 ticks.
    void matching_game(const std::string& before = "")
    {
        game(before + "printf video > \"$4\"\necho \"replay $2: score 7 after 9 ticks, matches the recording\"\n");
    }

    ScoreRow stored(const std::string& name, int width = 640, int height = 480, int daily_day = NOT_DAILY_GAME)
    {
        NewScore s{name, 7, 9, width, height, "127.0.0.1", "hash-of-" + name, "VXRP-" + name, std::hash<std::string>{}(name),
                   daily_day};
        return store_->store(s, ++now_).row;
    }

    std::string log_text()
    {
        std::fflush(log_);
        std::ifstream in(work_ + "/log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    template <class Condition>
    bool within(std::chrono::seconds limit, Condition condition)
    {
        const auto end = Clock::now() + limit;
        while (!condition()) {
            if (Clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    std::string work_;
    std::unique_ptr<VideoLibrary> library_;
    VerifierSettings game_;
    VideoSettings settings_;
    std::int64_t now_ = 1000;
    std::FILE* log_ = nullptr;
};

TEST_F(VideoRendererTest, RendersTheFirstTenPlacesOfEveryTableAtStartAndNoOthers)
{
    matching_game();
    // Twelve games of one size (scores 7 all: the earlier submission ranks first), one of another size and
    // one daily game: 10 + 1 + 1 want a video.
    std::vector<ScoreRow> rows;
    for (int i = 0; i < 12; i++) rows.push_back(stored("Pilot " + std::to_string(i)));
    const ScoreRow wide = stored("Wide", 800, 600), daily = stored("Daily", 640, 480, 21244);
    log_ = std::fopen((work_ + "/log").c_str(), "w");
    {
        VideoRenderer renderer(*store_, *library_, settings_, game_, log_);
        renderer.start(true);
        ASSERT_TRUE(within(std::chrono::seconds(120), [&] { return renderer.counts().rendered == 12; })) << log_text();
    }
    for (int i = 0; i < 12; i++) EXPECT_EQ(library_->has(rows[i]), i < 10) << "place " << i + 1;
    EXPECT_TRUE(library_->has(wide));
    EXPECT_TRUE(library_->has(daily));
    EXPECT_NE(log_text().find("12 videos of the best games are missing"), std::string::npos) << log_text();
    std::fclose(log_);
}

TEST_F(VideoRendererTest, AFailedRenderIsLoggedAndNotTriedAgain)
{
    game("echo \"$4\" >> " + work_ + "/tries\necho 'video: not written, no memory.' >&2\nexit 1\n");
    const ScoreRow row = stored("Ann");
    log_ = std::fopen((work_ + "/log").c_str(), "w");
    VideoRenderer renderer(*store_, *library_, settings_, game_, log_);
    renderer.start(false);
    renderer.offer(row, 1);
    ASSERT_TRUE(within(std::chrono::seconds(60), [&] { return renderer.counts().failed == 1; })) << log_text();
    renderer.offer(row, 1);  // as a restarted submission of the same row would
    renderer.stop();
    EXPECT_EQ(renderer.counts().failed, 1) << "tried again";
    EXPECT_FALSE(library_->has(row));
    EXPECT_NE(log_text().find("the video of score " + std::to_string(row.id) +
                              " could not be rendered: the game ended with exit code 1: video: not written, no memory."),
              std::string::npos)
        << log_text();
    std::ifstream tries(work_ + "/tries");
    std::string first;
    std::getline(tries, first);
    EXPECT_FALSE(fs::exists(first)) << "its temporary was left behind";
    std::fclose(log_);
}

TEST_F(VideoRendererTest, StoppingKillsTheRendersUnderWayAndLeavesNoTemporary)
{
    // A game that starts its video and then hangs, with a child of its own.
    game("echo $$ > " + work_ + "/pid\nprintf half > \"$4.$$.new\"\nsleep 600 &\nwait\n");
    const ScoreRow row = stored("Ann");
    VideoRenderer renderer(*store_, *library_, settings_, game_, nullptr);
    renderer.start(false);
    renderer.offer(row, 3);
    ASSERT_TRUE(within(std::chrono::seconds(60), [&] { return fs::exists(work_ + "/pid"); }));
    ASSERT_TRUE(within(std::chrono::seconds(10), [&] { return !fs::is_empty(work_ + "/videos"); }));
    pid_t pid = 0;
    std::ifstream(work_ + "/pid") >> pid;
    const auto start = Clock::now();
    renderer.stop();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "the render was not killed at once";
    EXPECT_NE(kill(pid, 0), 0) << "the render outlived its renderer";
    EXPECT_TRUE(fs::is_empty(work_ + "/videos")) << "a temporary was left behind";
    EXPECT_EQ(renderer.counts().failed, 0) << "a render stopped with the server is no failure";
}

TEST_F(VideoRendererTest, TheVideoOfARowRemovedMidRenderGoesWithIt)
{
    // The game says it started, waits until the test has removed the row (bounded), then finishes.
    const std::string started = work_ + "/started", removed = work_ + "/removed";
    matching_game(": > " + started + "\ni=0; while [ ! -e " + removed +
                  " ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done\n");
    const ScoreRow row = stored("Ann");
    VideoRenderer renderer(*store_, *library_, settings_, game_, nullptr);
    renderer.start(false);
    renderer.offer(row, 1);
    ASSERT_TRUE(within(std::chrono::seconds(60), [&] { return fs::exists(started); }));
    ASSERT_TRUE(store_->remove(Removal{row.id, "a test", false, 0}, ++now_));
    std::ofstream(removed) << "";
    ASSERT_TRUE(within(std::chrono::seconds(60), [&] { return renderer.counts().gone == 1; }));
    renderer.stop();
    EXPECT_FALSE(library_->has(row));
    EXPECT_TRUE(fs::is_empty(work_ + "/videos"));
    EXPECT_EQ(renderer.counts().rendered, 0);
}

TEST_F(VideoRendererTest, RenderMissingRendersWhatIsMissingAndCountsWhatIsThere)
{
    matching_game();
    const ScoreRow first = stored("First"), second = stored("Second");
    std::ofstream(library_->path_of(first)) << "made before";
    VideoRenderer renderer(*store_, *library_, settings_, game_, nullptr);
    int present = 0;
    const RenderCounts counts = renderer.render_missing(&present);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(counts.rendered, 1);
    EXPECT_EQ(counts.failed, 0);
    EXPECT_TRUE(library_->has(second));
}

}  // namespace
}  // namespace vexmoor::scores
