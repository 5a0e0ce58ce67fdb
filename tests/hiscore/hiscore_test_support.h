// hiscore_test_support.h -- a scratch working folder for every high-score test, so that no test touches a
// real "hiscore.dat", and small helpers to look inside packed files.
// Built on GoogleTest.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hiscore/hiscore_file.h"
#include "hiscore/hiscore_table.h"

namespace vexmoor::test {

using Bytes = std::vector<unsigned char>;

// The unpacked content of a packed file read with password (null for none); nothing when it will not open.
inline std::optional<Bytes> unpack_file(const char* path, const char* password)
{
    packfile_password(password);
    PACKFILE* f = pack_fopen(path, "rp");
    std::optional<Bytes> result;
    if (f) {
        Bytes bytes(4096);
        const long got = pack_fread(bytes.data(), static_cast<long>(bytes.size()), f);
        pack_fclose(f);
        bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
        result = bytes;
    }
    packfile_password(nullptr);
    return result;
}

inline void pack_file(const char* path, const Bytes& bytes, const char* password)
{
    packfile_password(password);
    PACKFILE* f = pack_fopen(path, "wp");
    ASSERT_NE(f, nullptr);
    pack_fwrite(bytes.data(), static_cast<long>(bytes.size()), f);
    ASSERT_EQ(pack_fclose(f), 0);
    packfile_password(nullptr);
}

inline void write_raw_file(const char* path, const Bytes& bytes)
{
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline Bytes read_raw_file(const char* path)
{
    Bytes bytes;
    if (FILE* f = std::fopen(path, "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return bytes;
}

inline bool file_exists(const char* path) { return std::filesystem::exists(path); }

// Names each case of a parameterized test after its description (`what`), every character but letters
// and digits made '_'.
struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};

inline void set_row(HiscoreTable& table, int r, const char* name, int score)
{
    std::memset(table.entries[r].name, 0, HISCORE_NAME_SIZE);
    std::strncpy(table.entries[r].name, name, HISCORE_NAME_SIZE - 1);
    table.entries[r].score = score;
}

inline bool table_is_empty(const HiscoreTable& table)
{
    for (const HiscoreEntry& row : table.entries)
        if (row.score != 0 || row.name[0] != '\0') return false;
    for (std::uint64_t recording : table.recordings)
        if (recording != 0) return false;
    return true;
}

// Every test runs in a fresh folder of its own, with the system's own file calls. A small packed file written without a password lies
// there, so a test can tell that the packfile password was cleared: while it is set, that file will not
// open or reads wrongly.
class HiscoreFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        previous_folder_ = std::filesystem::current_path();
        char pattern[] = "vexmoor-hiscore-XXXXXX";
        const std::string templ = (std::filesystem::temp_directory_path() / pattern).string();
        std::vector<char> path(templ.begin(), templ.end());
        path.push_back('\0');
        ASSERT_NE(mkdtemp(path.data()), nullptr);
        folder_ = path.data();
        std::filesystem::current_path(folder_);
        packfile_password(nullptr);
        pack_file(PLAIN_FILE, plain_content(), nullptr);
        clear_keybuf();
    }

    void TearDown() override
    {
        hiscore_file_calls = SYSTEM_HISCORE_FILE_CALLS;
        packfile_password(nullptr);
        std::filesystem::current_path(previous_folder_);
        std::filesystem::remove_all(folder_);
    }

    static Bytes plain_content() { return Bytes{'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}; }

    // True when the unscrambled file reads back as written: the packfile password is not set.
    static bool plain_file_reads()
    {
        PACKFILE* f = pack_fopen(PLAIN_FILE, "rp");
        if (!f) return false;
        Bytes bytes(64);
        const long got = pack_fread(bytes.data(), static_cast<long>(bytes.size()), f);
        pack_fclose(f);
        bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return bytes == plain_content();
    }

    static constexpr char PLAIN_FILE[] = "plain.dat";

private:
    std::filesystem::path previous_folder_;
    std::filesystem::path folder_;
};

}  // namespace vexmoor::test
