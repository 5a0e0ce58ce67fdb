// test_replace_file.cpp -- replacing a file in one step: a failure at any step (a full disk, a read-only
// folder, a sync, the rename, the writer's own check) keeps the old file and leaves no temporary one; the
// folder is synced before success is reported; the temporary files of dead writers are swept; folders are
// made with their parents.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/base.h"
#include "base/replace_file.h"
#include "tests/support/test_support.h"

namespace vexmoor::test {
namespace {

namespace fs = std::filesystem;

const std::string OLD_TEXT = "the old file, whole\n";
const std::string NEW_TEXT = "the new file, longer than the size limit of a full disk\n";

std::string read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of its own for each test, holding "file" with OLD_TEXT; the replaced calls are put back after.
class ReplaceFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vexmoor-replace-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        target = folder / "file";
        std::ofstream(target, std::ios::binary) << OLD_TEXT;
    }
    void TearDown() override
    {
        replace_file_calls = SYSTEM_REPLACE_FILE_CALLS;
        chmod(folder.c_str(), 0700);
        umount(folder.c_str());  // where a case mounted a disk of its own
        fs::remove_all(folder);
    }
    bool replace() { return replace_file(target.c_str(), NEW_TEXT.data(), NEW_TEXT.size(), 0640); }

    fs::path folder;
    fs::path target;
};

// ---- Failures keep the old file ----

// A read-only folder. The permission bits stop a user; the superuser, whom they do not stop, gets a small
// disk of its own mounted over the folder, holding the old file, and mounted again read-only.
void make_read_only(const fs::path& folder)
{
    chmod(folder.c_str(), 0500);
    if (access(folder.c_str(), W_OK) != 0) return;
    ASSERT_EQ(mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k"), 0) << "cannot mount a small disk";
    std::ofstream(folder / "file", std::ios::binary) << OLD_TEXT;
    ASSERT_EQ(mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
}
void make_writable(const fs::path& folder)
{
    umount(folder.c_str());
    chmod(folder.c_str(), 0700);
}

// The temporary file's name taken by a folder: it cannot be made.
void block_temporary(const fs::path& folder) { fs::create_directory(replacement_name((folder / "file").c_str())); }
void unblock_temporary(const fs::path& folder) { fs::remove(replacement_name((folder / "file").c_str())); }

// The file's name taken by a folder: the rename fails.
void folder_in_the_way(const fs::path& folder)
{
    fs::remove(folder / "file");
    fs::create_directory(folder / "file");
    std::ofstream(folder / "file" / "inside") << OLD_TEXT;
}
void nothing(const fs::path&) {}

int failing_fsync(int)
{
    errno = EIO;
    return -1;
}
void fail_syncs(const fs::path&) { replace_file_calls.fsync = failing_fsync; }

int failing_rename(const char*, const char*)
{
    errno = EXDEV;
    return -1;
}
void fail_renames(const fs::path&) { replace_file_calls.rename = failing_rename; }
void system_calls(const fs::path&) { replace_file_calls = SYSTEM_REPLACE_FILE_CALLS; }

struct FailureCase {
    const char* what;
    void (*break_it)(const fs::path& folder);
    void (*mend_it)(const fs::path& folder);
    std::vector<std::string> left;  // the folder's entries afterwards, before it is mended
};

TEST_F(ReplaceFileTest, AFailedStepKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const std::string temporary = fs::path(replacement_name(target.c_str())).filename();
    const FailureCase cases[] = {
        {"full disk", [](const fs::path&) { fill_disk(); }, [](const fs::path&) { empty_disk(); }, {"file"}},
        {"read-only folder", make_read_only, make_writable, {"file"}},
        {"temporary file's name taken by a folder", block_temporary, unblock_temporary, {"file", temporary}},
        {"the file's name taken by a folder", folder_in_the_way, nothing, {"file"}},
        {"the sync fails", fail_syncs, system_calls, {"file"}},
        {"the rename fails", fail_renames, system_calls, {"file"}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(target);
        std::ofstream(target, std::ios::binary) << OLD_TEXT;
        c.break_it(folder);
        const bool replaced = replace();
        const std::vector<std::string> left = entries(folder);
        const std::string kept = read_text(fs::is_directory(target) ? target / "inside" : target);
        c.mend_it(folder);
        EXPECT_FALSE(replaced);
        EXPECT_EQ(kept, OLD_TEXT);
        EXPECT_EQ(left, c.left);
    }
}

// A writer's check that refuses what was written: the old file stays.
bool refuse(const char*, const void*) { return false; }
bool write_new_text(const char* temporary, const void*)
{
    std::ofstream out(temporary, std::ios::binary);
    out << NEW_TEXT;
    return static_cast<bool>(out.flush());
}

TEST_F(ReplaceFileTest, AWriterWhoseCheckRefusesTheFileKeepsTheOldOne)
{
    EXPECT_FALSE(replace_file_written_by(target.c_str(), write_new_text, refuse, nullptr));
    EXPECT_EQ(read_text(target), OLD_TEXT);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"file"});
    EXPECT_TRUE(replace_file_written_by(target.c_str(), write_new_text, nullptr, nullptr));
    EXPECT_EQ(read_text(target), NEW_TEXT);
}

// ---- A replacement that succeeds ----

std::vector<std::string> calls_seen;
int watched_fsync(int fd)
{
    struct stat info;
    fstat(fd, &info);
    calls_seen.push_back(S_ISDIR(info.st_mode) ? "sync folder" : "sync file");
    return fsync(fd);
}
int watched_rename(const char* from, const char* to)
{
    calls_seen.push_back("rename");
    return std::rename(from, to);
}

TEST_F(ReplaceFileTest, TheNewFileIsSyncedRenamedAndItsFolderSyncedBeforeSuccessIsReported)
{
    calls_seen.clear();
    replace_file_calls = {watched_fsync, watched_rename};
    const bool replaced = replace();
    const std::vector<std::string> seen = calls_seen;
    EXPECT_TRUE(replaced);
    EXPECT_EQ(seen, (std::vector<std::string>{"sync file", "rename", "sync folder"}));
    EXPECT_EQ(read_text(target), NEW_TEXT);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640)) << "the mode asked for, whatever the umask";
    EXPECT_EQ(entries(folder), std::vector<std::string>{"file"});
}

TEST_F(ReplaceFileTest, ReplacingSweepsTheTemporaryFilesOfDeadWritersOnly)
{
    const pid_t dead = gone_process_id();
    ASSERT_GT(dead, 0);
    const std::string stale = "file." + std::to_string(dead) + ".new";
    const std::vector<std::string> kept = {
        "file." + std::to_string(getppid()) + ".new",   // a running process may still be writing
        "other." + std::to_string(dead) + ".new",       // another file's
        "file.unreadable." + std::to_string(dead) + ".new",
        "file.12x.new", "file..new", "file.5.old", "file.-5.new",
    };
    std::ofstream(folder / stale) << "partly written";
    for (const std::string& name : kept) std::ofstream(folder / name) << "partly written";

    ASSERT_TRUE(replace());

    EXPECT_FALSE(fs::exists(folder / stale)) << "left by a process that is gone";
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
}

// ---- Folders ----

TEST_F(ReplaceFileTest, FoldersAreMadeWithTheirParentsOrRefusedWithoutAnException)
{
    std::ofstream(folder / "a file") << "in the way";
    fs::create_directory(folder / "there");
    fs::permissions(folder / "there", fs::perms(0755));
    const struct Case {
        const char* what;
        fs::path path;
        bool made;
    } cases[] = {
        {"three new levels", folder / "one/two/three", true},
        {"with a slash at its end", folder / "four/five/", true},
        {"already there", folder / "there", true},
        {"a file in the way", folder / "a file", false},
        {"below a file", folder / "a file/below", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(make_folders(c.path.c_str(), 0700), c.made) << c.what;
        EXPECT_EQ(fs::is_directory(c.path), c.made) << c.what;
    }
    for (const char* made : {"one", "one/two", "one/two/three", "four", "four/five"})
        EXPECT_EQ(fs::status(folder / made).permissions(), fs::perms(0700)) << made;
    EXPECT_EQ(fs::status(folder / "there").permissions(), fs::perms(0755)) << "an existing folder is left alone";
}

}  // namespace
}  // namespace vexmoor::test
