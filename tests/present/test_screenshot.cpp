// test_screenshot.cpp -- F12's screenshots: the pictures folder chosen from xdg-user-dir's answer and the
// home folder, the files' names and their never overwriting one another, the PNG read back pixel for pixel,
// and the frame taken before the note is drawn over it.
// Built on GoogleTest.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "present/present.h"
#include "present/screenshot.h"
#include "present/screenshot_file.h"
#include "present/screenshot_folder.h"
#include "tests/support/test_support.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed afterwards.
class TemporaryFolder {
public:
    // mkdtemp fills in the six X's in place, so the template is a writable local array and not a
    // literal. The path is copied into path_ before the array goes out of scope.
    TemporaryFolder()
    {
        char name[] = "/tmp/vexmoor-screenshot-test.XXXXXX";
        path_ = mkdtemp(name);
    }
    ~TemporaryFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Sets an environment variable for the test's length (unset: nullopt), and puts back what it was.
class EnvironmentVariable {
public:
    // Keeps the pointer to the name and not a copy, so the name must outlive the object; the tests
    // pass string literals.
    EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name)
    {
        // The old value is copied before set() runs, because setenv and unsetenv may invalidate
        // what getenv returned. A variable that was unset leaves old_ empty, and the destructor
        // then unsets it again.
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~EnvironmentVariable() { set(old_); }

private:
    void set(const std::optional<std::string>& value)
    {
        // The 1 lets setenv replace a value that is already there. An empty string is still a
        // value and sets the variable to it; nullopt alone removes it.
        if (value) setenv(name_, value->c_str(), 1);
        else unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

// A file that cannot be opened reads as an empty string, so a comparison with the expected
// contents fails instead of the test stopping here.
std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& text, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write)
{
    // The unnamed stream is flushed and closed at the end of this statement, so the file is
    // complete before its permissions change and before anything runs it.
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, perms);
}

// A directory is listed in no particular order; the set sorts the names so that they can be
// compared as a whole. A folder that does not exist makes the iterator throw.
std::set<std::string> names_in(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// Converts calendar numbers to the offsets of std::tm: years count from 1900 and months from 0, so
// December 2026 is stored as 126 and 11. The fields not set here stay 0, and nothing is
// normalised.
std::tm time_of_day(int year, int month, int day, int hour, int minute, int second)
{
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

// ---- Names ----

TEST(ScreenshotName, DateAndTimeThenTheNumberOfTheSecond)
{
    struct Case {
        std::tm when;
        int number;
        const char* name;
    };
    // The first file of a second carries no number; later ones get it in brackets before the
    // extension. The January and midnight rows check that single digits are padded to two.
    const Case cases[] = {
        {time_of_day(2026, 12, 17, 9, 30, 5), 1, "2026-12-17 09-30-05.png"},
        {time_of_day(2026, 12, 17, 9, 30, 5), 2, "2026-12-17 09-30-05 (2).png"},
        {time_of_day(2026, 1, 2, 23, 59, 59), 17, "2026-01-02 23-59-59 (17).png"},
        {time_of_day(1999, 10, 31, 0, 0, 0), 1, "1999-10-31 00-00-00.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(screenshot_file_name(c.when, c.number), c.name);
}

// ---- Files ----

class ScreenshotFileTest : public testing::Test {
protected:
    // One fixed moment for each write of a test, so that the files compete for the same name.
    const std::tm when_ = time_of_day(2026, 12, 17, 9, 30, 5);
    TemporaryFolder folder_;

    // The bytes need not be a PNG: the writer stores what it is given, so short texts can tell the
    // files apart when they are read back.
    SavedScreenshot write(const std::string& bytes)
    {
        return write_new_screenshot(folder_.path(), when_, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
};

TEST_F(ScreenshotFileTest, WrittenWholeUnderItsNameAndNothingElseLeft)
{
    const SavedScreenshot saved = write("picture one");
    EXPECT_EQ(saved.failure, "");
    EXPECT_EQ(saved.path, folder_.path() / "2026-12-17 09-30-05.png");
    EXPECT_EQ(read_file(saved.path), "picture one");
    EXPECT_EQ(names_in(folder_.path()), std::set<std::string>{"2026-12-17 09-30-05.png"}) << "no temporary file left";
}

TEST_F(ScreenshotFileTest, SameSecondTakesTheNextNameAndNeverOverwrites)
{
    // Numbers 1 and 3 are taken beforehand. The first write must fill the gap at 2, and the second
    // must step over 3 and land on 4.
    write_file(folder_.path() / "2026-12-17 09-30-05.png", "an earlier one");
    write_file(folder_.path() / "2026-12-17 09-30-05 (3).png", "another earlier one");
    const SavedScreenshot second = write("second");
    const SavedScreenshot fourth = write("fourth");
    EXPECT_EQ(second.path, folder_.path() / "2026-12-17 09-30-05 (2).png");
    EXPECT_EQ(fourth.path, folder_.path() / "2026-12-17 09-30-05 (4).png");
    EXPECT_EQ(read_file(folder_.path() / "2026-12-17 09-30-05.png"), "an earlier one");
    EXPECT_EQ(read_file(folder_.path() / "2026-12-17 09-30-05 (3).png"), "another earlier one");
    EXPECT_EQ(read_file(second.path), "second");
    EXPECT_EQ(read_file(fourth.path), "fourth");
    EXPECT_EQ(names_in(folder_.path()).size(), 4u);
}

TEST_F(ScreenshotFileTest, FailureSaysWhyAndLeavesNothing)
{
    // The folder "gone" is not there, and the writer must report that instead of creating it; the
    // last check of this test would see a new folder as well.
    const SavedScreenshot missing =
        write_new_screenshot(folder_.path() / "gone", when_, std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_EQ(missing.path, "");
    EXPECT_NE(missing.failure, "");

    test::fill_disk();  // no file of this process may grow past a few bytes
    // 100000 bytes are far past the limit, so the write fails part way, after a file may already
    // have been started. The limit covers the whole process and is lifted before the results are
    // checked.
    const SavedScreenshot too_big = write(std::string(100000, 'x'));
    test::empty_disk();
    EXPECT_EQ(too_big.path, "");
    EXPECT_NE(too_big.failure, "");
    EXPECT_TRUE(names_in(folder_.path()).empty()) << "neither a screenshot nor its temporary file";
}

// ---- The pictures folder ----

// HOME and PATH of the test's own; PATH holds one folder, where a stand-in xdg-user-dir may be put.
class PicturesFolderTest : public testing::Test {
protected:
    // The members are initialised before this body runs, so both paths are known here, and HOME
    // and PATH already point at folders that are created only now.
    PicturesFolderTest() { fs::create_directory(home_); fs::create_directory(bin_); }

    // A stand-in xdg-user-dir that runs this shell script.
    void xdg_user_dir(const std::string& script)
    {
        // The shell is named by its full path because PATH holds nothing but bin_. For the same
        // reason the scripts keep to shell built-ins or call /bin/sleep in full.
        write_file(bin_ / "xdg-user-dir", "#!/bin/sh\n" + script + "\n", fs::perms::owner_all);
    }

    // The order of these members matters. The paths are built from folder_, and the variables from
    // the paths; destruction runs backwards, so HOME and PATH are restored before the folder is
    // removed.
    TemporaryFolder folder_;
    const fs::path home_ = folder_.path() / "home";
    const fs::path bin_ = folder_.path() / "bin";
    EnvironmentVariable home_variable_{"HOME", home_.string()};
    EnvironmentVariable path_variable_{"PATH", bin_.string()};
};

TEST_F(PicturesFolderTest, AbsoluteAnswerOtherThanTheHomeFolderElsePicturesInHome)
{
    const std::string home = home_.string();
    const std::string fallback = home + "/Pictures";
    struct Case {
        const char* what;
        std::optional<std::string> script;  // nullopt: no xdg-user-dir at all
        std::string folder;
    };
    const Case cases[] = {
        {"absolute", "echo /data/Bilder", "/data/Bilder"},
        {"final slash", "echo /data/Bilder/", "/data/Bilder"},
        {"first line only", "printf '/data/One\\n/data/Two\\n'", "/data/One"},
        {"taken as a path, not a command", "echo '/data/a;b $(touch x) `y`'", "/data/a;b $(touch x) `y`"},
        {"relative", "echo Bilder", fallback},
        {"the home folder: none set up", "echo " + home, fallback},
        {"the home folder with a slash", "echo " + home + "/", fallback},
        {"nothing", "true", fallback},
        {"failed", "echo /data/Bilder; exit 1", fallback},
        {"missing", std::nullopt, fallback},
    };
    for (const Case& c : cases) {
        // Clears the script of the previous row, so that the "missing" row finds no program.
        // Removing a file that is not there is no error.
        fs::remove(bin_ / "xdg-user-dir");
        if (c.script) xdg_user_dir(*c.script);
        EXPECT_EQ(pictures_folder(), c.folder) << c.what;
    }
    // The last row left no xdg-user-dir behind, so the game's own folder is expected under the
    // fallback.
    EXPECT_EQ(screenshot_folder(), fallback + "/Vexmoor II");
}

TEST_F(PicturesFolderTest, AnswerThatNeverComesIsGivenUp)
{
    // The path is printed at once, but exec turns the shell into a sleep that keeps the output
    // open for 30 seconds. An answer from a program that has not ended must not be used.
    xdg_user_dir("echo /data/Late; exec /bin/sleep 30");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ask_xdg_pictures_folder(300), "");
    // Ten seconds leave room for a slow machine and are still well under the 30 of the sleep, so
    // waiting for the program to end would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(PicturesFolderTest, HomeFromTheUserDatabaseWhenHomeIsNotAPath)
{
    // HOME is unset just for this call: the result is made before no_home is destroyed, and the
    // fixture's HOME is then back in place.
    const std::string database_home = [] {
        EnvironmentVariable no_home("HOME", std::nullopt);
        return home_folder();
    }();
    ASSERT_FALSE(database_home.empty());
    ASSERT_EQ(database_home[0], '/');
    // A relative HOME and an unset one must both lead to the database's folder. bin_ is empty in
    // this test, so no xdg-user-dir answers first.
    for (const std::optional<std::string>& home : {std::optional<std::string>("home"), std::optional<std::string>()}) {
        EnvironmentVariable variable("HOME", home);
        EXPECT_EQ(pictures_folder(), database_home + "/Pictures") << (home ? *home : "HOME unset");
    }
}

// ---- The picture ----

struct ReadPng {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
};

// Reads a PNG with libpng as 8-bit RGB.
ReadPng read_png(const std::string& path)
{
    png_image image{};
    // libpng's simplified reader refuses an image whose version is not set before the first call.
    image.version = PNG_IMAGE_VERSION;
    ReadPng read;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return read;
    // The format is set between the two calls, because the first fills in the file's own format,
    // and PNG_IMAGE_SIZE computes the buffer from the one asked for here.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return read;
    read.w = static_cast<int>(image.width);
    read.h = static_cast<int>(image.height);
    read.rgb = std::move(rgb);
    return read;
}

// One row for each level of red, green and blue, (level, 0, 0), (0, level, 0), (0, 0, level), then white,
// at the bitmap's depth; the levels are what the depth holds (5 bits for red and blue, 5 or 6 for green).
BITMAP* level_ramps(int depth)
{
    // At 16 bits green has 6 bits, at 15 bits 5. The bitmap is 64 wide to hold the longer ramp,
    // and the unused right half of a 32-level row stays black from the clearing.
    const int green_levels = depth == 16 ? 64 : 32;
    BITMAP* bitmap = create_bitmap_ex(depth, 64, 4);
    clear_to_color(bitmap, 0);
    for (int level = 0; level < 32; level++) {
        // Spreads the level over 0 to 255 so that makecol_depth's dropping of the low bits gives
        // the same level back: level 30 becomes 246, and 246 / 8 is 30 again.
        putpixel(bitmap, level, 0, makecol_depth(depth, level * 255 / 31, 0, 0));
        putpixel(bitmap, level, 2, makecol_depth(depth, 0, 0, level * 255 / 31));
    }
    for (int level = 0; level < green_levels; level++)
        putpixel(bitmap, level, 1, makecol_depth(depth, 0, level * 255 / (green_levels - 1), 0));
    for (int x = 0; x < 64; x++) putpixel(bitmap, x, 3, makecol_depth(depth, 255, 255, 255));
    return bitmap;
}

TEST(ScreenshotPicture, ReadBackWithTheScreenSizeAndEveryColourScaledExactly)
{
    TemporaryFolder folder;
    for (int depth : {16, 15}) {
        BITMAP* frame = level_ramps(depth);
        const std::vector<std::uint8_t> png = encode_png(frame_rgb(frame), frame->w, frame->h);
        // The depth doubles as the seconds of the time, so the two pictures get different names in
        // the one folder.
        const SavedScreenshot saved = write_new_screenshot(folder.path(), time_of_day(2026, 12, 17, 9, 0, depth), png);
        ASSERT_EQ(saved.failure, "");
        const ReadPng read = read_png(saved.path);
        ASSERT_EQ(read.w, 64);
        ASSERT_EQ(read.h, 4);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 64; x++) {
                const int c = getpixel(frame, x, y);
                const std::uint8_t* p = &read.rgb[(y * 64 + x) * 3];
                // The library's own conversion to 8 bits is the reference, so the encoder's
                // scaling has to agree with it at both depths.
                const int expected[3] = {getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)};
                ASSERT_EQ(p[0], expected[0]) << depth << " bpp, " << x << ", " << y;
                ASSERT_EQ(p[1], expected[1]) << depth << " bpp, " << x << ", " << y;
                ASSERT_EQ(p[2], expected[2]) << depth << " bpp, " << x << ", " << y;
            }
        // Every level of a component is its own 8-bit value, from 0 up to 255 (white is white).
        for (int row = 0; row < 3; row++) {
            // Rows 0, 1 and 2 ramp red, green and blue, so the row number is also the component's
            // offset in a pixel. Green level 63 at 16 bits is byte (64 + 63) * 3 + 1 = 382.
            const int levels = row == 1 && depth == 16 ? 64 : 32;
            EXPECT_EQ(read.rgb[(row * 64) * 3 + row], 0);
            EXPECT_EQ(read.rgb[(row * 64 + levels - 1) * 3 + row], 255) << depth << " bpp, row " << row;
            for (int level = 1; level < levels; level++)
                EXPECT_GT(read.rgb[(row * 64 + level) * 3 + row], read.rgb[(row * 64 + level - 1) * 3 + row]);
        }
        EXPECT_EQ(read.rgb[(3 * 64) * 3], 255);
        EXPECT_EQ(read.rgb[(3 * 64) * 3 + 1], 255);
        EXPECT_EQ(read.rgb[(3 * 64) * 3 + 2], 255);
        destroy_bitmap(frame);
    }
}

// F12 and the next frame: the picture is the frame as drawn, without the note that is then drawn over it.
TEST(ScreenshotPicture, TakenFromTheNextFrameBeforeTheNote)
{
    TemporaryFolder folder;
    EnvironmentVariable home("HOME", folder.path().string());
    // A folder that does not exist, so no xdg-user-dir is found and the picture goes to Pictures
    // under the temporary HOME.
    EnvironmentVariable path("PATH", (folder.path() / "no-programs").string());
    BITMAP* frame = create_bitmap(SCREEN_W, SCREEN_H);
    clear_to_color(frame, makecol(0, 0, 255));
    // rectfill includes both corners, so the yellow part reaches column SCREEN_W / 2 and row
    // SCREEN_H / 2 themselves; the check below uses <= to match.
    rectfill(frame, 0, 0, SCREEN_W / 2, SCREEN_H / 2, makecol(255, 255, 0));
    show_screen_note("A note over the frame", 5000);

    // This only places the request. draw_screen_note takes the picture from the frame it is given
    // and clears the request, and finish_screenshot has to come before the folder is read, so that
    // the file is complete.
    take_screenshot();
    EXPECT_TRUE(screenshot_asked());
    draw_screen_note(frame);
    EXPECT_FALSE(screenshot_asked());
    finish_screenshot();

    const fs::path shots = folder.path() / "Pictures" / "Vexmoor II";
    ASSERT_EQ(names_in(shots).size(), 1u);
    const ReadPng read = read_png(shots / *names_in(shots).begin());
    ASSERT_EQ(read.w, SCREEN_W);
    ASSERT_EQ(read.h, SCREEN_H);
    int differing = 0;
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++) {
            const bool yellow = x <= SCREEN_W / 2 && y <= SCREEN_H / 2;
            const std::uint8_t* p = &read.rgb[(y * SCREEN_W + x) * 3];
            if (p[0] != (yellow ? 255 : 0) || p[1] != (yellow ? 255 : 0) || p[2] != (yellow ? 0 : 255)) differing++;
        }
    EXPECT_EQ(differing, 0) << "pixels that are not the frame's (the note's)";
    // One row above the text but inside the box, so the pixel is black whatever the letters are.
    // Without it the comparison above would also pass if no note had been drawn.
    EXPECT_EQ(getpixel(frame, SCREEN_W / 2, SCREEN_H - 40 - 1), makecol(0, 0, 0)) << "the note is drawn on the frame";
    show_screen_note("", 0);
    destroy_bitmap(frame);
}

// One screenshot is written at a time: a press while the last one is still being written is refused with
// a note, and the one being written still lands whole.
TEST(ScreenshotPicture, PressWhileOneIsWrittenIsRefused)
{
    TemporaryFolder folder;
    fs::create_directory(folder.path() / "bin");
    // The delay keeps the first screenshot in the writer's hands while the second is asked for.
    write_file(folder.path() / "bin" / "xdg-user-dir", "#!/bin/sh\n/bin/sleep 1\necho " + (folder.path() / "Shots").string() + "\n",
               fs::perms::owner_all);
    EnvironmentVariable home("HOME", folder.path().string());
    EnvironmentVariable path("PATH", (folder.path() / "bin").string());
    // Clears a note left by an earlier test, so that a note showing after the second press can
    // only come from this one.
    show_screen_note("", 0);
    BITMAP* frame = create_bitmap(SCREEN_W, SCREEN_H);
    clear_to_color(frame, makecol(0, 255, 0));

    take_screenshot();
    draw_screen_note(frame);  // the writer starts, and asks xdg-user-dir, which takes a second to answer
    take_screenshot();
    EXPECT_FALSE(screenshot_asked()) << "a second screenshot waits while the first is written";
    EXPECT_TRUE(screen_note_showing()) << "the refusal says so";
    // Waits for the writer; before that the folder may not exist yet. Exactly one file then shows
    // that the refused press was dropped and not queued.
    finish_screenshot();
    EXPECT_EQ(names_in(folder.path() / "Shots" / "Vexmoor II").size(), 1u);
    show_screen_note("", 0);
    destroy_bitmap(frame);
}

}  // namespace
}  // namespace vexmoor
