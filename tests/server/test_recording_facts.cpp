// test_recording_facts.cpp -- what the server takes from a submission before it plays it: the facts of
// the game's own reader on the golden runs of every format, the reader's reasons for files it refuses,
// the play time a file claims at each width, and the file hash (SHA-256).
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "replay/replay_format.h"
#include "server/recording_facts.h"

namespace vexmoor::scores {
namespace {

std::string read_file(const std::string& name)
{
    std::ifstream in(std::string(VEXMOOR_TEST_GOLDEN) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file with one byte set and its checksum made right again.
std::string with_byte(std::string bytes, std::size_t at, std::uint8_t value)
{
    bytes[at] = static_cast<char>(value);
    const std::uint32_t crc = recording_checksum(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() - 4);
    for (int i = 0; i < 4; i++) bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
}

TEST(RecordingFactsTest, AreTheGamesOwnOnEveryFormat)
{
    const struct {
        const char* file;
        int version, width, height;
        bool cheat, abandoned;
    } cases[] = {
        {"format3/640x480.vxr", 3, 640, 480, false, false},       {"format3/800x600.vxr", 3, 800, 600, false, false},
        {"format3/640x480-cheat.vxr", 3, 640, 480, true, true},   {"format2/640x480-bulk.vxr", 2, 640, 480, false, false},
        {"640x480.vxr", 1, 640, 480, false, false},
    };
    for (const auto& c : cases) {
        const std::string bytes = read_file(c.file);
        RecordingFacts facts, theirs;
        ASSERT_EQ(read_facts(bytes, &facts), "") << c.file;
        std::string why;
        ASSERT_TRUE(read_recording_facts(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &theirs, &why));
        EXPECT_EQ(facts.version, c.version) << c.file;
        EXPECT_EQ(facts.width, c.width) << c.file;
        EXPECT_EQ(facts.height, c.height) << c.file;
        EXPECT_EQ(facts.cheat, c.cheat) << c.file;
        EXPECT_EQ(facts.abandoned, c.abandoned) << c.file;
        EXPECT_EQ(facts.ticks, theirs.ticks) << c.file;
        EXPECT_EQ(facts.score, theirs.score) << c.file;
        EXPECT_EQ(facts.end_hash, theirs.end_hash) << c.file;
        EXPECT_NE(facts.end_hash, 0u) << c.file;
    }
}

TEST(RecordingFactsTest, RefusesWithTheReadersReason)
{
    const std::string golden = read_file("format3/640x480.vxr");
    std::string crc_broken = golden;
    crc_broken[40] ^= 1;
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"a picture", "GIF89a and more", "is not a replay of this game"},
        {"three bytes", "VXR", "is not a replay of this game"},
        {"the header cut short", golden.substr(0, 20), "is cut short"},
        {"format 9", with_byte(golden, 4, 9), "was written by a newer version of the game (replay format 9; this one plays format 3 and older)"},
        {"a byte changed", crc_broken, "is damaged (its checksum does not match)"},
    };
    for (const auto& c : cases) {
        RecordingFacts facts;
        EXPECT_EQ(read_facts(c.bytes, &facts), c.reason) << c.what;
    }
}

TEST(RecordingFactsTest, PlayTimeFollowsTheWorldsTick)
{
    const struct {
        std::int64_t ticks;
        int width;
        std::int64_t ms;
    } cases[] = {
        {100, 640, 1000}, {100, 320, 2000}, {100, 800, 800}, {100, 1920, 300}, {100, 6400, 100},
        {3600000, 1920, 10800000},  // three hours at the widest ranked size
        {7, 0, 7},                  // no width: a tick of 1 ms, as the game's world_tick_ms
    };
    for (const auto& c : cases) EXPECT_EQ(play_time_ms(c.ticks, c.width), c.ms) << c.ticks << " ticks at " << c.width;
}

TEST(RecordingFactsTest, HashIsSha256OfTheBytes)
{
    // The test vector of FIPS 180-2 for "abc".
    EXPECT_EQ(file_hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string golden = read_file("format3/640x480.vxr");
    EXPECT_EQ(file_hash(golden), file_hash(std::string(golden)));
    EXPECT_NE(file_hash(golden), file_hash(with_byte(golden, 10, static_cast<std::uint8_t>(golden[10] ^ 1))));
}

}  // namespace
}  // namespace vexmoor::scores
