// test_remembered_choices.cpp -- the file of the last accepted start-up choices: its text, damaged and
// unknown values, the atomic rewrite, where it lives, and the dialogs opening on what it holds.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program/method_dialog.h"
#include "program/remembered_choices.h"
#include "shell/shell.h"

namespace vexmoor {

// Tests how the start-up choices travel from a StartChoices value to text, to a file and back into
// the dialogs. The first tests work on text and on the display's mode lists alone; those built on
// ChoicesFile go through a real file in a temporary folder, found through XDG_CONFIG_HOME. Refused
// input must leave the caller's choices unchanged, and recalling then gives the presets. The
// environment, reset_flag, the strategy list's row and the settings are process-wide, so the
// fixture or the test itself puts them back.
bool operator==(const StartChoices& a, const StartChoices& b)
{
    // Argument-dependent lookup finds this operator for EXPECT_EQ because it stands in vexmoor
    // itself; inside the unnamed namespace below, GoogleTest's templates would not see it.
    return a.card == b.card && a.width == b.width && a.height == b.height && a.depth == b.depth &&
           a.method == b.method;
}

namespace {

// The same values as GOOD_TEXT below, and different from PRESET_CHOICES in all five fields, so a
// test can tell remembered choices from presets whichever field it looks at.
constexpr StartChoices SOME_CHOICES = {GFX_XWINDOWS, 800, 600, 15, METHOD_DOUBLE_BUFFERED};

// A file with every entry right; the cases below change one thing in it.
const std::string GOOD_TEXT =
    "driver = XWIN\nwidth = 800\nheight = 600\ndepth = 15\nstrategy = Double buffered\n";

// Swaps the first occurrence of line in a copy of GOOD_TEXT. The text must occur there: otherwise
// find gives npos and replace throws std::out_of_range. Passing a whole line with its newline and
// an empty replacement drops that entry.
std::string replaced(const std::string& line, const std::string& by)
{
    std::string text = GOOD_TEXT;
    const std::size_t at = text.find(line);
    text.replace(at, line.size(), by);
    return text;
}

TEST(ChoicesText, EveryDriverKindAndStrategyReadsBackAsWritten)
{
    std::vector<StartChoices> table = {PRESET_CHOICES, SOME_CHOICES};
    for (int card : {GFX_AUTODETECT, GFX_AUTODETECT_FULLSCREEN, GFX_AUTODETECT_WINDOWED, GFX_XWINDOWS_FULLSCREEN})
        table.push_back(StartChoices{card, 1024, 768, 16, METHOD_PAGE_FLIPPING});
    // Counting through the strategies relies on their values being consecutive, 1 to 5.
    for (int method = METHOD_DOUBLE_BUFFERED; method <= METHOD_DIRTY_RECTANGLES; method++)
        table.push_back(StartChoices{GFX_AUTODETECT, 320, 200, 16, static_cast<AnimationMethod>(method)});
    for (const StartChoices& choices : table) {
        char text[CHOICES_TEXT_SIZE];
        format_choices(choices, text, sizeof text);
        // Starts zeroed, so a field the parser failed to set would not match by accident.
        StartChoices read{};
        ASSERT_TRUE(parse_choices(text, &read)) << text;
        EXPECT_EQ(read, choices) << text;
    }
}

TEST(ChoicesText, CommentsBlanksSpacingAndLaterSettingsAreAccepted)
{
    // Covers a comment, a blank line, missing or extra blanks and tabs round '=', a carriage
    // return before the newline, a strategy in mixed case, an entry the choices do not know
    // (volume), entries in another order, and a last line with no newline.
    const char* text =
        "# written by hand\n\n  strategy=dirty RECTANGLES  \r\n\tdepth\t=\t16\nvolume = 11\n"
        "height =480\nwidth= 640\ndriver = autodetect windowed";
    StartChoices read{};
    ASSERT_TRUE(parse_choices(text, &read));
    EXPECT_EQ(read, (StartChoices{GFX_AUTODETECT_WINDOWED, 640, 480, 16, METHOD_DIRTY_RECTANGLES}));
}

struct DamagedCase {
    const char* what;
    std::string text;
};

TEST(ChoicesText, DamagedMissingOrUnknownValuesAreRefusedAndLeaveTheChoicesAlone)
{
    // Apart from the first two and the binary junk, each case starts from GOOD_TEXT and spoils one
    // thing, so a refusal can be traced to that one change.
    const DamagedCase cases[] = {
        {"empty file", ""},
        {"only a comment", "# nothing here\n"},
        {"no driver", replaced("driver = XWIN\n", "")},
        {"no width", replaced("width = 800\n", "")},
        {"no height", replaced("height = 600\n", "")},
        {"no depth", replaced("depth = 15\n", "")},
        {"no strategy", replaced("strategy = Double buffered\n", "")},
        {"width twice", GOOD_TEXT + "width = 640\n"},
        {"line without '='", GOOD_TEXT + "800x600\n"},
        {"empty width", replaced("width = 800", "width =")},
        {"width with letters", replaced("width = 800", "width = 80O")},
        {"width with a unit", replaced("width = 800", "width = 800px")},
        {"negative width", replaced("width = 800", "width = -800")},
        {"zero height", replaced("height = 600", "height = 0")},
        {"huge height", replaced("height = 600", "height = 99999999999")},
        {"two numbers", replaced("width = 800", "width = 800 600")},
        {"depth 8", replaced("depth = 15", "depth = 8")},
        {"depth 32", replaced("depth = 15", "depth = 32")},
        {"depth 015", replaced("depth = 15", "depth = 015")},
        {"unknown strategy", replaced("strategy = Double buffered", "strategy = Quadruple buffered")},
        {"strategy as a number", replaced("strategy = Double buffered", "strategy = 1")},
        {"strategy cut short", replaced("strategy = Double buffered", "strategy = Double")},
        {"driver id of three", replaced("driver = XWIN", "driver = XWI")},
        {"driver id lower case", replaced("driver = XWIN", "driver = xwin")},
        {"driver id with a blank", replaced("driver = XWIN", "driver = X IN")},
        {"unknown autodetect", replaced("driver = XWIN", "driver = autodetect please")},
        {"binary junk", std::string("\x7f" "ELF\x02\x01\x01\xff\xfe=\x80\n", 13)},
        {"too long", GOOD_TEXT + "# " + std::string(CHOICES_TEXT_SIZE, 'x') + "\n"},
    };
    for (const DamagedCase& damaged : cases) {
        StartChoices read = SOME_CHOICES;
        // SOME_CHOICES holds the same width as GOOD_TEXT, so a parser that stored fields while
        // still reading would go unnoticed. With 1234 it shows: in the "width twice" case the
        // field would end up as 800 or 640.
        read.width = 1234;
        EXPECT_FALSE(parse_choices(damaged.text.c_str(), &read)) << damaged.what;
        EXPECT_EQ(read.width, 1234) << damaged.what << ": changed the choices";
    }
    StartChoices read{};
    // If GOOD_TEXT itself were refused, the cases built from it would pass for the wrong reason.
    EXPECT_TRUE(parse_choices(GOOD_TEXT.c_str(), &read)) << "the cases' starting point must be good";
}

TEST(ChoicesOffered, TheDisplaysDriversAndTheSelectorsPlayableSizesOnly)
{
    struct Case {
        const char* what;
        StartChoices choices;
        bool offered;
    } cases[] = {
        {"presets", PRESET_CHOICES, true},
        {"800 x 600 autodetected", {GFX_AUTODETECT, 800, 600, 16, METHOD_DOUBLE_BUFFERED}, true},
        {"X11 window, 1024 x 768 at 15 bits", {GFX_XWINDOWS, 1024, 768, 15, METHOD_PAGE_FLIPPING}, true},
        {"a size the selector does not list", {GFX_AUTODETECT, 801, 600, 16, METHOD_DOUBLE_BUFFERED}, false},
        {"a size the selector lists that no game is played at", {GFX_AUTODETECT, 256, 224, 16, METHOD_DOUBLE_BUFFERED}, false},
        {"a driver this system does not have", {AL_ID('V', 'X', 'M', 'R'), 640, 480, 16, METHOD_DIRTY_RECTANGLES}, false},
        {"a depth the game cannot run at", {GFX_AUTODETECT, 640, 480, 32, METHOD_DIRTY_RECTANGLES}, false},
    };
    // Being well formed is not enough: a choice is offered only if driver, size and depth all suit
    // this system. 801 x 600 differs from an accepted row by a single pixel of width.
    for (const Case& c : cases) EXPECT_EQ(choices_offered(c.choices), c.offered) << c.what;
}

TEST(ChoicesOffered, FullscreenDriverOffersWhatItListsAtThatDepth)
{
    GFX_MODE_LIST* list = get_gfx_mode_list(GFX_XWINDOWS_FULLSCREEN);
    if (!list) GTEST_SKIP() << "the full-screen driver lists no modes here";
    int listed = 0;
    for (int i = 0; i < list->num_modes; i++) {
        const GFX_MODE& mode = list->mode[i];
        // The game runs at 15 or 16 bits only, so modes of other depths are no evidence either
        // way.
        if (mode.bpp != 15 && mode.bpp != 16) continue;
        listed++;
        EXPECT_TRUE(choices_offered({GFX_XWINDOWS_FULLSCREEN, mode.width, mode.height, mode.bpp, METHOD_DIRTY_RECTANGLES}));
        // One pixel wider than a listed mode must be refused; this takes for granted that the
        // driver does not list that width too. EXPECT rather than ASSERT keeps the loop going, so
        // the list below is still destroyed after a failure.
        EXPECT_FALSE(choices_offered({GFX_XWINDOWS_FULLSCREEN, mode.width + 1, mode.height, mode.bpp, METHOD_DIRTY_RECTANGLES}));
    }
    destroy_gfx_mode_list(list);
    // Fails if the driver listed modes but none at 15 or 16 bits, as the loop would then have
    // checked nothing.
    EXPECT_GT(listed, 0);
}

// A private folder for the file and the environment that names it, both restored afterwards.
class ChoicesFile : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the X's, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vexmoor-choices.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // Both variables are saved before the first setenv, or TearDown would restore the test's
        // own value.
        save_variable("XDG_CONFIG_HOME", &saved_config_home, &had_config_home);
        save_variable("HOME", &saved_home, &had_home);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        // Only the name is set here. Neither config nor vexmoor exists yet, so a test starts with
        // nothing remembered and a save has to create both folders.
        path = folder + "/config/vexmoor/vexmoor.cfg";
        reset_flag = 0;
    }
    void TearDown() override
    {
        restore_variable("XDG_CONFIG_HOME", saved_config_home, had_config_home);
        restore_variable("HOME", saved_home, had_home);
        reset_flag = 0;
        // Recalling choices moves the row of the global dialog, so it goes back to the preset one;
        // a row is the strategy's number less 1.
        method_dialog[METHOD_DIALOG_LIST].d1 = PRESET_CHOICES.method - 1;
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    // Creates the folders first, as SetUp leaves them out. The stream is a temporary that closes
    // at the end of its statement, so the text is on disk when this returns.
    void write_file(const std::string& text)
    {
        std::system(("mkdir -p '" + folder + "/config/vexmoor'").c_str());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Gives an empty string when the file cannot be opened.
    std::string read_file() const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Lists names in whatever order readdir gives them, so a comparison is only dependable for a
    // single entry. A folder that cannot be opened gives an empty list.
    std::vector<std::string> folder_entries(const std::string& where) const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(where.c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            closedir(dir);
        }
        return names;
    }

    std::string folder;
    std::string path;

private:
    static void save_variable(const char* name, std::string* value, bool* had)
    {
        const char* now = std::getenv(name);
        *had = now != nullptr;
        // Copies the text, since a later setenv may invalidate the pointer from getenv. The had
        // flag keeps a variable that was not set apart from one set to an empty string.
        if (now) *value = now;
    }
    static void restore_variable(const char* name, const std::string& value, bool had)
    {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }
    std::string saved_config_home, saved_home;
    bool had_config_home = false, had_home = false;
};

TEST_F(ChoicesFile, PathFollowsXdgConfigHomeElseTheHomeFolder)
{
    // A variable that is unset, empty or relative is passed over: first XDG_CONFIG_HOME, then HOME
    // with .config added. With both relative there is no path at all.
    struct Case {
        const char* config_home;  // nullptr: not set
        const char* home;
        const char* expected;     // nullptr: no path
    } cases[] = {
        {"/cfg", "/home/p", "/cfg/vexmoor/vexmoor.cfg"},
        {nullptr, "/home/p", "/home/p/.config/vexmoor/vexmoor.cfg"},
        {"", "/home/p", "/home/p/.config/vexmoor/vexmoor.cfg"},
        {"relative/cfg", "/home/p", "/home/p/.config/vexmoor/vexmoor.cfg"},
        {nullptr, nullptr, nullptr},
        {"relative", "also/relative", nullptr},
    };
    for (const Case& c : cases) {
        c.config_home ? setenv("XDG_CONFIG_HOME", c.config_home, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        char out[256];
        if (c.expected) {
            ASSERT_TRUE(choices_file_path(out, sizeof out));
            EXPECT_STREQ(out, c.expected);
        } else {
            EXPECT_FALSE(choices_file_path(out, sizeof out));
        }
    }
    setenv("XDG_CONFIG_HOME", "/a/rather/long/configuration/folder", 1);
    char small[20];
    // The folder has 35 characters and "/vexmoor/vexmoor.cfg" adds 20, so with its terminator the
    // path needs 56 bytes and the buffer has 20.
    EXPECT_FALSE(choices_file_path(small, sizeof small)) << "a path that does not fit";
}

TEST_F(ChoicesFile, SaveCreatesTheFoldersAndReplacesTheFileLeavingNoTemporaryFile)
{
    ASSERT_TRUE(save_choices(path.c_str(), PRESET_CHOICES, Settings{}));
    StartChoices read{};
    ASSERT_TRUE(load_choices(path.c_str(), &read));
    EXPECT_EQ(read, PRESET_CHOICES);

    // The second save finds a file already there, so it tests replacing where the first tested
    // creating.
    ASSERT_TRUE(save_choices(path.c_str(), SOME_CHOICES, Settings{}));
    ASSERT_TRUE(load_choices(path.c_str(), &read));
    EXPECT_EQ(read, SOME_CHOICES);
    EXPECT_EQ(folder_entries(folder + "/config/vexmoor"), std::vector<std::string>{"vexmoor.cfg"});
}

TEST_F(ChoicesFile, SaveThatCannotWriteFailsAndKeepsTheOldFile)
{
    // A file where the folder should be: the folder cannot be made.
    std::ofstream(folder + "/config") << "in the way";
    EXPECT_FALSE(save_choices(path.c_str(), SOME_CHOICES, Settings{}));
    // The file's name taken by a folder: the rename fails and the temporary file goes again.
    std::system(("rm -f '" + folder + "/config' && mkdir -p '" + path + "'").c_str());
    EXPECT_FALSE(save_choices(path.c_str(), SOME_CHOICES, Settings{}));
    // The one entry is the folder standing in the file's place; a temporary file left behind would
    // be a second name.
    EXPECT_EQ(folder_entries(folder + "/config/vexmoor"), std::vector<std::string>{"vexmoor.cfg"});
}

TEST_F(ChoicesFile, LoadRefusesMissingDamagedAndOddFiles)
{
    StartChoices read = SOME_CHOICES;
    EXPECT_FALSE(load_choices(path.c_str(), &read)) << "missing";
    // GOOD_TEXT has 77 characters, so the first 38 end right after "height = 600": depth and
    // strategy are missing.
    write_file(GOOD_TEXT.substr(0, GOOD_TEXT.size() / 2));
    EXPECT_FALSE(load_choices(path.c_str(), &read)) << "cut short";
    write_file(std::string("driver = XWIN\nwidth = 800\0\nheight = 600\ndepth = 15\nstrategy = Double buffered\n", 76));
    EXPECT_FALSE(load_choices(path.c_str(), &read)) << "a NUL byte inside";
    // Only blank lines are added, which the parser accepts, so the length alone is the reason to
    // refuse.
    write_file(GOOD_TEXT + std::string(CHOICES_TEXT_SIZE, '\n'));
    EXPECT_FALSE(load_choices(path.c_str(), &read)) << "too long";
    EXPECT_EQ(read, SOME_CHOICES);
    std::system(("rm -f '" + path + "' && mkdir '" + path + "'").c_str());
    EXPECT_FALSE(load_choices(path.c_str(), &read)) << "a folder";
    EXPECT_EQ(read, SOME_CHOICES);
}

TEST_F(ChoicesFile, RecallGivesRememberedChoicesAndPresetsTheStrategyDialog)
{
    write_file(GOOD_TEXT);
    int card = 0, width = 0, height = 0, depth = 0;
    recall_start_choices(&card, &width, &height, &depth);
    EXPECT_EQ(card, GFX_XWINDOWS);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(depth, 15);
    // Double buffered is strategy 1, so the list must stand on row 0 rather than the preset row 4.
    EXPECT_EQ(method_dialog[METHOD_DIALOG_LIST].d1, METHOD_DOUBLE_BUFFERED - 1);
}

TEST_F(ChoicesFile, RecallFallsBackToThePresetsSilently)
{
    const std::string cases[] = {
        "",                                                   // nothing remembered yet
        replaced("depth = 15", "depth = 24"),                 // damaged
        replaced("driver = XWIN", "driver = VXMR"),           // a driver this display does not have
        replaced("width = 800", "width = 801"),               // a size its selector does not offer
    };
    for (const std::string& text : cases) {
        // The empty case stands for a first start: it removes the folder instead of writing an
        // empty file.
        if (text.empty())
            std::system(("rm -rf '" + folder + "/config'").c_str());
        else
            write_file(text);
        // Moved off the preset row, so that finding row 4 afterwards proves the recall set it.
        method_dialog[METHOD_DIALOG_LIST].d1 = 0;
        EXPECT_EQ(recall_choices(), PRESET_CHOICES) << text;
        // Allegro's GFX_AUTODETECT is 0, so card starts at -1; from 0 the check would pass even if
        // nothing were written.
        int card = -1, width = 0, height = 0, depth = 0;
        recall_start_choices(&card, &width, &height, &depth);
        EXPECT_EQ(card, GFX_AUTODETECT);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        EXPECT_EQ(depth, 16);
        EXPECT_EQ(method_dialog[METHOD_DIALOG_LIST].d1, 4) << "Dirty rectangles";
    }
}

TEST_F(ChoicesFile, ResetForgetsTheRememberedChoices)
{
    write_file(GOOD_TEXT);
    reset_flag = 1;
    EXPECT_EQ(recall_choices(), PRESET_CHOICES);
    struct stat info;
    // stat fails once the file is gone: with reset_flag set, recall_choices deletes the file and
    // does not merely ignore it.
    EXPECT_NE(stat(path.c_str(), &info), 0) << "the file is still there";
    forget_choices(path.c_str());  // nothing left to forget: harmless
}

TEST_F(ChoicesFile, RememberWritesWhereRecallReads)
{
    // No path is passed: the function finds the file through XDG_CONFIG_HOME, and read_file then
    // looks at the path the fixture worked out by itself.
    remember_start_choices(GFX_AUTODETECT, 800, 600, 16, METHOD_DOUBLE_BUFFERED);
    EXPECT_NE(read_file().find("width = 800\n"), std::string::npos) << read_file();
    EXPECT_EQ(recall_choices(), (StartChoices{GFX_AUTODETECT, 800, 600, 16, METHOD_DOUBLE_BUFFERED}));
}

// The settings share the file with the choices: damaged choices leave the settings readable, and a damaged
// setting leaves the choices (and the other settings).
TEST_F(ChoicesFile, TheSettingsLiveBesideTheChoicesAndADamagedHalfLeavesTheOther)
{
    Settings kept;
    kept.music_volume = 30;
    kept.keys[BIND_FIRE] = KEY_K;
    ASSERT_TRUE(save_choices(path.c_str(), SOME_CHOICES, kept));
    // Kept as the undamaged text; both damaged versions below are made from copies of it, so each
    // has a single wrong entry.
    const std::string text = read_file();
    StartChoices read{};
    ASSERT_TRUE(load_choices(path.c_str(), &read)) << text;
    EXPECT_EQ(read, SOME_CHOICES);

    write_file(std::string(text).replace(text.find("depth = 15"), 10, "depth = 8"));
    // One bad entry discards all the choices, as a depth or size from one mode need not suit
    // another.
    EXPECT_FALSE(load_choices(path.c_str(), &read)) << "the mode selector's choices go back to the presets together";
    EXPECT_EQ(load_settings(path.c_str()).music_volume, 30);
    EXPECT_EQ(load_settings(path.c_str()).keys[BIND_FIRE], KEY_K);

    write_file(std::string(text).replace(text.find("music_volume = 30"), 17, "music_volume = 35"));
    ASSERT_TRUE(load_choices(path.c_str(), &read));
    EXPECT_EQ(read, SOME_CHOICES);
    // Settings fall back one by one: the refused 35 gives the default music volume, while the fire
    // key from the same file survives.
    EXPECT_EQ(load_settings(path.c_str()).music_volume, Settings{}.music_volume);
    EXPECT_EQ(load_settings(path.c_str()).keys[BIND_FIRE], KEY_K);
}

TEST_F(ChoicesFile, SettingsAreRememberedWithTheChoicesAndResetForgetsThem)
{
    const Settings saved = settings;
    remember_start_choices(GFX_AUTODETECT, 800, 600, 16, METHOD_DOUBLE_BUFFERED);
    settings.effects_volume = 40;
    remember_settings();
    // Wiping the settings in memory means the 40 checked below can only have come from the file.
    settings = Settings{};
    recall_settings();
    EXPECT_EQ(settings.effects_volume, 40);
    // remember_settings rewrote the shared file and had to carry over the choices already in it.
    EXPECT_EQ(recall_choices(), (StartChoices{GFX_AUTODETECT, 800, 600, 16, METHOD_DOUBLE_BUFFERED})) << read_file();
    reset_flag = 1;
    // The choices are recalled first, and with reset_flag set that deletes the file. The volume in
    // memory is still 40 here, so recall_settings must actively put the default back.
    recall_choices();
    recall_settings();
    EXPECT_EQ(settings.effects_volume, Settings{}.effects_volume);
    settings = saved;
}

}  // namespace
}  // namespace vexmoor
