// test_kept_folders.cpp -- the one note a start-up gives when the settings or the scores cannot be kept:
// which of them it names, and the configuration folder that cannot be made (a file stands where its
// parent folder should be) against one that can.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "present/present.h"
#include "program/kept_folders.h"

namespace vexmoor {
namespace {

TEST(KeptFolders, TheNoteNamesWhatCannotBeKept)
{
    struct Case {
        bool settings, scores;
        const char* note;
    } cases[] = {
        {true, true, nullptr},
        {false, true, "Settings cannot be kept: their folder is read-only"},
        {true, false, "Scores cannot be kept: their folder is read-only"},
        {false, false, "Settings and scores cannot be kept: the folders are read-only"},
    };
    for (const Case& c : cases) {
        const char* note = kept_folders_note(c.settings, c.scores);
        if (!c.note) {
            EXPECT_EQ(note, nullptr);
        } else {
            ASSERT_NE(note, nullptr);
            EXPECT_STREQ(note, c.note);
        }
    }
}

TEST(KeptFolders, AConfigurationFolderThatCannotBeMadeIsSaidOnce)
{
    namespace fs = std::filesystem;
    char name[] = "/tmp/vexmoor-kept-folders.XXXXXX";
    const fs::path root = mkdtemp(name);
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string saved_config = saved ? saved : "";
    const fs::path saved_cwd = fs::current_path();
    fs::current_path(root);  // the scores' folder: writable

    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    show_screen_note("", 0);
    say_what_cannot_be_kept();
    EXPECT_FALSE(screen_note_showing()) << "both folders can be written";
    EXPECT_TRUE(fs::is_directory(root / "config" / "vexmoor")) << "made as the first save would";

    std::ofstream(root / "a-file") << "not a folder";
    setenv("XDG_CONFIG_HOME", (root / "a-file" / "config").c_str(), 1);
    say_what_cannot_be_kept();
    EXPECT_TRUE(screen_note_showing()) << "the settings cannot be kept";

    show_screen_note("", 0);
    fs::current_path(saved_cwd);
    if (saved) setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(root);
}

}  // namespace
}  // namespace vexmoor
