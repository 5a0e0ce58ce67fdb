// test_hiscore_file.cpp -- "hiscore.dat": the exact unpacked layout with the rows' recordings, files of the
// earlier layout, scrambling, damaged and missing files, the password left cleared, saves that fail
// half-way leaving the previous file whole, files that do not load kept aside under names of their own,
// never overwritten, and files the system refuses to read (or that vanish) told apart from damaged ones.
// Built on GoogleTest.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/hiscore/hiscore_test_support.h"
#include "tests/support/test_support.h"

namespace vexmoor::test {

namespace {

using HiscoreFileTest = HiscoreFolderTest;

std::int32_t le32_at(const Bytes& bytes, size_t offset)
{
    return static_cast<std::int32_t>(std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
                                     std::uint32_t{bytes[offset + 2]} << 16 | std::uint32_t{bytes[offset + 3]} << 24);
}

struct Row {
    const char* name;
    std::int32_t score;
};

// Distinct names and scores whose four bytes all differ, so a swapped byte order or a shifted row shows.
constexpr Row SAMPLE_ROWS[HISCORE_ROWS] = {
    {"Ace", 0x01020304}, {"Zo\xc3\xab", 0x00A1B2C3}, {"Bo", 70000}, {"", 65536}, {"Cy", 4097},
    {"Dee", 300},        {"Eve", 256},               {"Fu", 7},     {"G", 1},     {"H", -2},
};
// Their recordings: eight distinct bytes each, one row without a recording.
constexpr std::uint64_t SAMPLE_RECORDINGS[HISCORE_ROWS] = {
    0x0102030405060708, 0x1112131415161718, 0, 0x3132333435363738, 0x4142434445464748,
    0x5152535455565758, 0x6162636465666768, 0x7172737475767778, 0x8182838485868788, 0xF1F2F3F4F5F6F7F8,
};

void fill_sample(HiscoreTable& table)
{
    for (int r = 0; r < HISCORE_ROWS; r++) {
        set_row(table, r, SAMPLE_ROWS[r].name, SAMPLE_ROWS[r].score);
        table.recordings[r] = SAMPLE_RECORDINGS[r];
    }
}

// The rows of SAMPLE_ROWS as files of the earlier layout hold them (680 bytes), built byte by byte.
Bytes sample_rows_bytes()
{
    Bytes bytes(680, 0);
    for (int r = 0; r < HISCORE_ROWS; r++) {
        std::memcpy(&bytes[r * 68], SAMPLE_ROWS[r].name, std::strlen(SAMPLE_ROWS[r].name));
        const auto v = static_cast<std::uint32_t>(SAMPLE_ROWS[r].score);
        for (int b = 0; b < 4; b++) bytes[r * 68 + 64 + b] = static_cast<unsigned char>(v >> (8 * b));
    }
    return bytes;
}

// The whole layout: the rows, "VXRC", each row's recording as 64-bit little-endian.
Bytes sample_bytes()
{
    Bytes bytes = sample_rows_bytes();
    for (char c : {'V', 'X', 'R', 'C'}) bytes.push_back(static_cast<unsigned char>(c));
    for (std::uint64_t recording : SAMPLE_RECORDINGS)
        for (int b = 0; b < 8; b++) bytes.push_back(static_cast<unsigned char>(recording >> (8 * b)));
    return bytes;
}

void expect_sample_rows(const HiscoreTable& table)
{
    for (int r = 0; r < HISCORE_ROWS; r++) {
        EXPECT_STREQ(table.entries[r].name, SAMPLE_ROWS[r].name) << "row " << r;
        EXPECT_EQ(table.entries[r].score, SAMPLE_ROWS[r].score) << "row " << r;
    }
}

void expect_sample_recordings(const HiscoreTable& table)
{
    for (int r = 0; r < HISCORE_ROWS; r++) EXPECT_EQ(table.recordings[r], SAMPLE_RECORDINGS[r]) << "row " << r;
}

TEST_F(HiscoreFileTest, SaveWritesTheScrambledPackedLayoutAndLoadReadsItBack)
{
    {
        HiscoreTable table;
        fill_sample(table);
        ASSERT_TRUE(table.save());
        EXPECT_TRUE(plain_file_reads());
    }
    const auto unpacked = unpack_file(HISCORE_FILE_NAME, HISCORE_DEFAULT_PASSWORD);
    ASSERT_TRUE(unpacked.has_value());
    ASSERT_EQ(unpacked->size(), size_t{764});
    EXPECT_EQ(*unpacked, sample_bytes());
    EXPECT_EQ(le32_at(*unpacked, 64), 0x01020304);
    EXPECT_EQ((*unpacked)[64], 0x04);  // little-endian whatever the host
    EXPECT_EQ((*unpacked)[684], 0x08);

    const auto unscrambled = unpack_file(HISCORE_FILE_NAME, nullptr);
    EXPECT_FALSE(unscrambled.has_value() && *unscrambled == sample_bytes()) << "the file must be scrambled";

    HiscoreTable loaded;  // loads in its constructor
    expect_sample_rows(loaded);
    expect_sample_recordings(loaded);
    EXPECT_TRUE(loaded.recordings_state().known);
    EXPECT_TRUE(plain_file_reads());
    EXPECT_FALSE(file_exists(hiscore_temp_name().c_str()));
}

// Files without the recordings' part (written by earlier versions, or with a part that is not it) give
// their rows, no recordings, and say that the recordings are unknown.
TEST_F(HiscoreFileTest, FilesWithoutTheRecordingsPartGiveTheirRowsAndNoRecordings)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes wrong_tag = sample_bytes();
    wrong_tag[680] = 'W';
    Bytes short_part = sample_bytes();
    short_part.resize(763);
    const Case cases[] = {
        {"the earlier layout of 680 bytes", sample_rows_bytes()},
        {"another tag", wrong_tag},
        {"a recordings part cut short", short_part},
    };
    for (const Case& c : cases) {
        pack_file(HISCORE_FILE_NAME, c.bytes, HISCORE_DEFAULT_PASSWORD);
        HiscoreTable table;
        expect_sample_rows(table);
        for (std::uint64_t recording : table.recordings) EXPECT_EQ(recording, 0u) << c.what;
        EXPECT_FALSE(table.recordings_state().known) << c.what;
        EXPECT_FALSE(file_exists(HISCORE_UNREADABLE_NAME)) << c.what << ": it loads, so it stays";
        table.insert("Newcomer", 0x7F000000, 42);
        ASSERT_EQ(table.last_insert_row, 0);
        HiscoreTable saved;  // the save writes the recordings' part
        EXPECT_TRUE(saved.recordings_state().known) << c.what;
        EXPECT_EQ(saved.recordings[0], 42u) << c.what;
    }
}

TEST_F(HiscoreFileTest, LoadTakesRowsAsStoredWithoutSorting)
{
    Bytes bytes(HISCORE_FILE_BYTES, 0);
    bytes[0] = 'L';
    bytes[64] = 5;  // row 0 scores 5
    bytes[68] = 'H';
    bytes[68 + 65] = 1;  // row 1 scores 256
    pack_file(HISCORE_FILE_NAME, bytes, HISCORE_DEFAULT_PASSWORD);
    HiscoreTable table;
    EXPECT_STREQ(table.entries[0].name, "L");
    EXPECT_EQ(table.entries[0].score, 5);
    EXPECT_EQ(table.entries[1].score, 256);
}

TEST_F(HiscoreFileTest, ConfiguredPasswordReplacesTheDefault)
{
    static const char config[] = "[hiscore]\npassword = Another sentence for another file.\n";
    override_config_data(config, sizeof config - 1);
    {
        HiscoreTable table;
        fill_sample(table);
        ASSERT_TRUE(table.save());
        HiscoreTable loaded;
        expect_sample_rows(loaded);
    }
    override_config_data(nullptr, 0);
    EXPECT_STREQ(hiscore_password(), HISCORE_DEFAULT_PASSWORD);

    const auto with_configured = unpack_file(HISCORE_FILE_NAME, "Another sentence for another file.");
    ASSERT_TRUE(with_configured.has_value());
    EXPECT_EQ(*with_configured, sample_bytes());
    const auto with_default = unpack_file(HISCORE_FILE_NAME, HISCORE_DEFAULT_PASSWORD);
    EXPECT_FALSE(with_default.has_value() && *with_default == sample_bytes());
}

// ---- Files that must give an empty table ----

struct BadFileCase {
    const char* what;
    void (*make)();  // leaves a bad "hiscore.dat" (or none) in the working folder
};

void make_nothing() {}
void make_empty() { write_raw_file(HISCORE_FILE_NAME, {}); }
void make_short() { pack_file(HISCORE_FILE_NAME, Bytes(HISCORE_ROWS_BYTES - 1, 7), HISCORE_DEFAULT_PASSWORD); }
void make_garbage()
{
    Bytes bytes(900);
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    write_raw_file(HISCORE_FILE_NAME, bytes);
}
void make_raw_layout() { write_raw_file(HISCORE_FILE_NAME, sample_bytes()); }
void make_unscrambled() { pack_file(HISCORE_FILE_NAME, sample_bytes(), nullptr); }
void make_truncated()
{
    pack_file(HISCORE_FILE_NAME, sample_bytes(), HISCORE_DEFAULT_PASSWORD);
    Bytes whole = read_raw_file(HISCORE_FILE_NAME);
    ASSERT_GT(whole.size(), 8u);
    whole.resize(whole.size() / 2);
    write_raw_file(HISCORE_FILE_NAME, whole);
}
void make_folder() { std::filesystem::create_directory(HISCORE_FILE_NAME); }

const BadFileCase BAD_FILES[] = {
    {"missing", make_nothing},
    {"empty", make_empty},
    {"one byte short", make_short},
    {"truncated packed file", make_truncated},
    {"garbage", make_garbage},
    {"layout stored unpacked", make_raw_layout},
    {"packed without the password", make_unscrambled},
    {"a folder in its place", make_folder},
};

class HiscoreBadFileTest : public HiscoreFolderTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(HiscoreBadFileTest, GivesAnEmptyTableAndClearsThePassword)
{
    GetParam().make();
    HiscoreTable table;
    EXPECT_TRUE(table_is_empty(table));
    EXPECT_TRUE(plain_file_reads());
    EXPECT_FALSE(table.load());
    EXPECT_TRUE(table_is_empty(table)) << "a failed load leaves the rows alone";
    EXPECT_TRUE(plain_file_reads());
}

INSTANTIATE_TEST_SUITE_P(Files, HiscoreBadFileTest, testing::ValuesIn(BAD_FILES), CaseName());

// ---- Files that exist but do not load are kept, never overwritten ----

constexpr char UNREADABLE_NAME[] = "hiscore.dat.unreadable";

void make_other_password()
{
    pack_file(HISCORE_FILE_NAME, sample_bytes(), "A sentence that some other copy of the game was told.");
}

const BadFileCase FILES_KEPT_ASIDE[] = {
    {"packed under another password", make_other_password},
    {"truncated packed file", make_truncated},
    {"garbage", make_garbage},
    {"empty", make_empty},
};

class HiscoreKeptFileTest : public HiscoreFolderTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(HiscoreKeptFileTest, IsMovedAsideWithAMessageAndNeverOverwritten)
{
    GetParam().make();
    const Bytes old_bytes = read_raw_file(HISCORE_FILE_NAME);
    testing::internal::CaptureStderr();
    {
        HiscoreTable table;
        EXPECT_TRUE(table_is_empty(table));
        EXPECT_TRUE(plain_file_reads());
        table.insert("Newcomer", 500);
    }
    const std::string message = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(std::filesystem::is_regular_file(UNREADABLE_NAME));
    EXPECT_EQ(read_raw_file(UNREADABLE_NAME), old_bytes) << "the old file survives byte for byte";
    EXPECT_NE(message.find("hiscore.dat could not be read"), std::string::npos) << message;
    const std::string kept_at = (std::filesystem::current_path() / UNREADABLE_NAME).string();
    EXPECT_NE(message.find(kept_at), std::string::npos) << "says where the old file is: " << message;

    HiscoreTable reloaded;  // the new file holds the new table
    EXPECT_STREQ(reloaded.entries[0].name, "Newcomer");
    EXPECT_EQ(reloaded.entries[0].score, 500);
}

INSTANTIATE_TEST_SUITE_P(Files, HiscoreKeptFileTest, testing::ValuesIn(FILES_KEPT_ASIDE), CaseName());

TEST_F(HiscoreFileTest, EachUnreadableFileGetsANameOfItsOwn)
{
    const char* const kept[] = {"hiscore.dat.unreadable", "hiscore.dat.unreadable.1", "hiscore.dat.unreadable.2"};
    void (*const spoil[])() = {make_other_password, make_garbage, make_truncated};
    Bytes originals[3];
    for (int run = 0; run < 3; run++) {
        spoil[run]();
        originals[run] = read_raw_file(HISCORE_FILE_NAME);
        testing::internal::CaptureStderr();
        { HiscoreTable table; }
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(kept[run]), std::string::npos) << message;
        for (int earlier = 0; earlier <= run; earlier++)
            EXPECT_EQ(read_raw_file(kept[earlier]), originals[earlier]) << "run " << run << ", " << kept[earlier];
    }
    EXPECT_FALSE(file_exists("hiscore.dat.unreadable.3"));
}

TEST_F(HiscoreFileTest, AMissingFileStartsEmptyWithoutAWord)
{
    testing::internal::CaptureStderr();
    { HiscoreTable table; }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(file_exists(UNREADABLE_NAME));
    EXPECT_TRUE(std::filesystem::is_regular_file(HISCORE_FILE_NAME));
}

// When every name for the old file is taken, it stays where it is and nothing is written over it.
TEST_F(HiscoreFileTest, AnUnreadableFileThatCannotBeMovedIsNotOverwritten)
{
    std::ofstream(UNREADABLE_NAME) << "an earlier unreadable file";
    for (int n = 1; n < HISCORE_UNREADABLE_NAMES; n++)
        std::ofstream(std::string(UNREADABLE_NAME) + "." + std::to_string(n)) << "an earlier unreadable file";
    make_other_password();
    const Bytes old_bytes = read_raw_file(HISCORE_FILE_NAME);
    testing::internal::CaptureStderr();
    {
        HiscoreTable table;
        EXPECT_TRUE(table_is_empty(table));
        table.insert("Newcomer", 500);
        EXPECT_FALSE(table.save());
    }
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("left in place"), std::string::npos) << message;
    EXPECT_EQ(read_raw_file(HISCORE_FILE_NAME), old_bytes);
    EXPECT_EQ(read_raw_file(UNREADABLE_NAME), (Bytes{'a', 'n', ' ', 'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'u', 'n', 'r', 'e',
                                                      'a', 'd', 'a', 'b', 'l', 'e', ' ', 'f', 'i', 'l', 'e'}));
}

// ---- Files the system refuses to read, files that cannot be moved, files that vanish ----

// What the system calls are made to do instead of their work.
struct Injected {
    int open_errno = 0;               // open fails with it
    int read_errno = 0;               // every read fails with it
    int interrupted_reads = 0;        // so many reads fail with EINTR before the real ones
    int move_errno = 0;               // moving aside fails with it
    bool moved_by_another_copy = false;  // the file is gone by the time it is moved
};
Injected injected;

constexpr char OTHER_COPYS_NAME[] = "moved-by-another-copy";

int injected_open(const char* path, int flags)
{
    if (injected.open_errno == 0) return SYSTEM_HISCORE_FILE_CALLS.open(path, flags);
    errno = injected.open_errno;
    return -1;
}

ssize_t injected_read(int fd, void* buffer, size_t size)
{
    if (injected.interrupted_reads > 0) {
        injected.interrupted_reads--;
        errno = EINTR;
        return -1;
    }
    if (injected.read_errno == 0) return SYSTEM_HISCORE_FILE_CALLS.read(fd, buffer, size);
    errno = injected.read_errno;
    return -1;
}

int injected_move(const char* from, const char* to)
{
    if (injected.moved_by_another_copy) std::filesystem::rename(from, OTHER_COPYS_NAME);
    if (injected.move_errno != 0) return injected.move_errno;
    return SYSTEM_HISCORE_FILE_CALLS.rename_noreplace(from, to);
}

class HiscoreInjectedTest : public HiscoreFolderTest {
protected:
    void SetUp() override
    {
        HiscoreFolderTest::SetUp();
        injected = Injected{};
        hiscore_file_calls = {injected_open, injected_read, injected_move};
    }
};

void make_saved_sample()
{
    HiscoreTable table;
    fill_sample(table);
    ASSERT_TRUE(table.save());
}

struct RefusedCase {
    const char* what;
    void (*make)();
    Injected inject;
    int error;  // what the message names
};
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.what; }

const RefusedCase REFUSED_FILES[] = {
    {"permission denied (a shared folder)", make_saved_sample, {.open_errno = EACCES}, EACCES},
    {"input/output error on open", make_saved_sample, {.open_errno = EIO}, EIO},
    {"too many open files", make_saved_sample, {.open_errno = EMFILE}, EMFILE},
    {"input/output error on read", make_saved_sample, {.read_errno = EIO}, EIO},
    {"garbage that cannot be read now", make_garbage, {.read_errno = EIO}, EIO},
    {"a folder in its place", make_folder, {}, EISDIR},
};

class HiscoreRefusedFileTest : public HiscoreInjectedTest, public testing::WithParamInterface<RefusedCase> {};

// Only contents that do not load are moved aside; a file the system refuses to read may be whole: it is left
// where it is, said on stderr, and no save of this run replaces it.
TEST_P(HiscoreRefusedFileTest, IsLeftInPlaceWithAMessageAndNeverSavedOver)
{
    const RefusedCase& c = GetParam();
    c.make();
    const Bytes old_bytes = read_raw_file(HISCORE_FILE_NAME);
    injected = c.inject;
    testing::internal::CaptureStderr();
    {
        HiscoreTable table;
        EXPECT_TRUE(table_is_empty(table));
        EXPECT_TRUE(plain_file_reads());
        EXPECT_FALSE(table.recordings_state().followed) << "nothing may follow a table that is not known";
        injected = Injected{};  // readable again later in the run: still never saved over
        table.insert("Newcomer", 500);
        EXPECT_EQ(table.last_insert_row, 0) << "the run goes on with the new row in memory";
        EXPECT_FALSE(table.save());
    }
    const std::string message = testing::internal::GetCapturedStderr();
    const std::string said = std::string("hiscore.dat could not be read (") + std::strerror(c.error) + ")";
    EXPECT_NE(message.find(said), std::string::npos) << message;
    EXPECT_NE(message.find("left in place in " + std::filesystem::current_path().string()), std::string::npos)
        << message;
    EXPECT_FALSE(file_exists(UNREADABLE_NAME)) << "moved aside";
    EXPECT_EQ(read_raw_file(HISCORE_FILE_NAME), old_bytes);
    EXPECT_FALSE(file_exists(hiscore_temp_name().c_str()));
}

INSTANTIATE_TEST_SUITE_P(Files, HiscoreRefusedFileTest, testing::ValuesIn(REFUSED_FILES), CaseName());

TEST_F(HiscoreInjectedTest, ReadsInterruptedBySignalsAreTriedAgain)
{
    make_saved_sample();
    injected.interrupted_reads = 3;
    HiscoreTable table;
    expect_sample_rows(table);
    expect_sample_recordings(table);
    EXPECT_EQ(injected.interrupted_reads, 0);
}

struct MoveCase {
    const char* what;
    Injected inject;
    bool gone;  // the file is gone: a missing file, saved over; otherwise it stays and nothing is saved
};
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.what; }

const MoveCase FAILED_MOVES[] = {
    {"another copy moved it first", {.moved_by_another_copy = true}, true},
    {"permission denied", {.move_errno = EACCES}, false},
    {"read-only file system", {.move_errno = EROFS}, false},
    {"operation not permitted", {.move_errno = EPERM}, false},
    {"device busy", {.move_errno = EBUSY}, false},
};

class HiscoreFailedMoveTest : public HiscoreInjectedTest, public testing::WithParamInterface<MoveCase> {};

// A damaged file that could not be moved aside: gone means missing (two copies started together, the other
// one moved it); any other reason leaves it where it is, never saved over.
TEST_P(HiscoreFailedMoveTest, AGoneFileIsMissingAnyOtherStaysUntouched)
{
    const MoveCase& c = GetParam();
    make_garbage();
    const Bytes old_bytes = read_raw_file(HISCORE_FILE_NAME);
    injected = c.inject;
    testing::internal::CaptureStderr();
    {
        HiscoreTable table;
        EXPECT_TRUE(table_is_empty(table));
        EXPECT_EQ(table.recordings_state().followed, c.gone);
        injected = Injected{};
        table.insert("Newcomer", 500);
    }
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(file_exists(UNREADABLE_NAME));
    if (c.gone) {
        EXPECT_EQ(message, "") << "a missing file says nothing";
        EXPECT_EQ(read_raw_file(OTHER_COPYS_NAME), old_bytes) << "the other copy's move stands";
        HiscoreTable reloaded;
        EXPECT_STREQ(reloaded.entries[0].name, "Newcomer");
        return;
    }
    const std::string said = std::string("could not be moved aside (") + std::strerror(c.inject.move_errno) + ")";
    EXPECT_NE(message.find(said), std::string::npos) << message;
    EXPECT_NE(message.find("left in place"), std::string::npos) << message;
    EXPECT_EQ(read_raw_file(HISCORE_FILE_NAME), old_bytes);
}

INSTANTIATE_TEST_SUITE_P(Moves, HiscoreFailedMoveTest, testing::ValuesIn(FAILED_MOVES), CaseName());

TEST_F(HiscoreFileTest, NameWithoutTerminatorIsCutTo63Bytes)
{
    Bytes bytes = sample_bytes();
    std::memset(&bytes[0], 'W', 64);       // row 0: 64 name bytes, no terminator
    bytes[68 + 2] = 0;                      // row 1: "Zo", then
    std::memset(&bytes[68 + 3], 'x', 61);  // leftovers of an older name after the terminator
    pack_file(HISCORE_FILE_NAME, bytes, HISCORE_DEFAULT_PASSWORD);

    HiscoreTable table;
    EXPECT_EQ(std::string(table.entries[0].name), std::string(63, 'W'));
    EXPECT_EQ(table.entries[0].score, SAMPLE_ROWS[0].score);
    EXPECT_STREQ(table.entries[1].name, "Zo");
    EXPECT_EQ(table.entries[1].score, SAMPLE_ROWS[1].score);
}

// ---- Saves that fail half-way ----

struct FailedSaveCase {
    const char* what;
    void (*break_it)();
    void (*mend_it)();
};

// The temporary file cannot be created: a folder holds its name.
void block_temp_file() { std::filesystem::create_directory(hiscore_temp_name()); }
void unblock_temp_file() { std::filesystem::remove(hiscore_temp_name()); }

const FailedSaveCase FAILED_SAVES[] = {
    {"temporary file blocked", block_temp_file, unblock_temp_file},
    {"disk full", fill_disk, empty_disk},
};

class HiscoreFailedSaveTest : public HiscoreFolderTest, public testing::WithParamInterface<FailedSaveCase> {};

TEST_P(HiscoreFailedSaveTest, LeavesThePreviousFileWhole)
{
    HiscoreTable table;
    fill_sample(table);
    ASSERT_TRUE(table.save());
    const Bytes before = read_raw_file(HISCORE_FILE_NAME);

    set_row(table, 0, "Newcomer with a long name that changes the packed size", 999999);
    GetParam().break_it();
    const bool saved = table.save();
    const bool password_clear = plain_file_reads();
    GetParam().mend_it();

    EXPECT_FALSE(saved);
    EXPECT_TRUE(password_clear);
    EXPECT_EQ(read_raw_file(HISCORE_FILE_NAME), before);
    HiscoreTable reloaded;
    expect_sample_rows(reloaded);
    EXPECT_FALSE(std::filesystem::is_regular_file(hiscore_temp_name())) << "the temporary file is removed";
}

INSTANTIATE_TEST_SUITE_P(Saves, HiscoreFailedSaveTest, testing::ValuesIn(FAILED_SAVES), CaseName());

TEST_F(HiscoreFileTest, DestructionSavesTheTable)
{
    {
        HiscoreTable table;
        fill_sample(table);
    }
    HiscoreTable loaded;
    expect_sample_rows(loaded);
}

// A save killed half-way leaves "hiscore.dat.<pid>.new"; the next save clears those of dead processes.
TEST_F(HiscoreFileTest, ASaveRemovesTheTemporaryFilesOfKilledSaves)
{
    const pid_t dead = gone_process_id();
    ASSERT_GT(dead, 0);
    const std::string stale = "hiscore.dat." + std::to_string(dead) + ".new";
    const std::string live = "hiscore.dat." + std::to_string(getppid()) + ".new";
    const char* const others[] = {"hiscore.dat.12x.new", "hiscore.dat..new", "hiscore.dat.5.old", "notes.txt"};
    auto touch = [](const std::string& name) { std::ofstream(name) << "partly written"; };
    touch(stale);
    touch(live);
    for (const char* name : others) touch(name);

    { HiscoreTable table; table.insert("Ada", 10); }

    EXPECT_FALSE(std::filesystem::exists(stale)) << "left by a process that is gone";
    EXPECT_TRUE(std::filesystem::exists(live)) << "a running process may still be saving";
    for (const char* name : others) EXPECT_TRUE(std::filesystem::exists(name)) << name;
    EXPECT_FALSE(std::filesystem::exists(hiscore_temp_name()));
}

TEST_F(HiscoreFileTest, FirstRunLeavesAFileOf680ZeroBytesAndNoRecordings)
{
    { HiscoreTable table; }
    const auto unpacked = unpack_file(HISCORE_FILE_NAME, HISCORE_DEFAULT_PASSWORD);
    ASSERT_TRUE(unpacked.has_value());
    Bytes expected(680, 0);
    for (char c : {'V', 'X', 'R', 'C'}) expected.push_back(static_cast<unsigned char>(c));
    expected.resize(764, 0);
    EXPECT_EQ(*unpacked, expected);
}

}  // namespace

}  // namespace vexmoor::test
