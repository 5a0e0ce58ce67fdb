// test_recording_facts.cpp -- the server's reading of a recording's header agrees with the game's own
// reader on every golden run and on files changed to claim other switches, endings and sizes; files the
// game would not read get the game's reasons; the file hash is SHA-256.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "replay/replay_local.h"
#include "server/recording_facts.h"

namespace vexmoor::scores {
namespace {

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::filesystem::path> golden_runs()
{
    std::vector<std::filesystem::path> runs;
    for (const auto& entry : std::filesystem::directory_iterator(VEXMOOR_TEST_GOLDEN))
        if (entry.path().extension() == ".vxr") runs.push_back(entry.path());
    return runs;
}

// The file with one header byte set and its checksum made right again, as a file the game accepts.
std::string with_byte(std::string bytes, std::size_t at, std::uint8_t value)
{
    bytes[at] = static_cast<char>(value);
    const std::uint32_t crc = recording_checksum(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() - 4);
    for (int i = 0; i < 4; i++) bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
}

void expect_same_as_the_game(const std::string& bytes, const std::string& what)
{
    Recording recording;
    std::string why;
    ASSERT_TRUE(decode_recording(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &recording, &why))
        << what << ": " << why;
    RecordingFacts facts;
    ASSERT_EQ(read_recording_facts(bytes, &facts), "") << what;
    const ReplayHeader& h = recording.header;
    EXPECT_EQ(facts.width, h.screen_w) << what;
    EXPECT_EQ(facts.height, h.screen_h) << what;
    EXPECT_EQ(facts.cheat, (h.switches & SWITCH_CHEAT) != 0) << what;
    EXPECT_EQ(facts.turbo, (h.switches & SWITCH_TURBO) != 0) << what;
    EXPECT_EQ(facts.abandoned, h.end == END_ABANDONED) << what;
    EXPECT_EQ(facts.ticks, h.ticks) << what;
    EXPECT_EQ(facts.score, h.score) << what;
}

TEST(RecordingFactsTest, AgreeWithTheGamesReader)
{
    const auto runs = golden_runs();
    ASSERT_GE(runs.size(), 2u);
    for (const auto& run : runs) {
        const std::string bytes = read_file(run);
        expect_same_as_the_game(bytes, run.filename());
        for (std::uint8_t switches : {0, 1, 2, 3})
            expect_same_as_the_game(with_byte(bytes, 10, switches), run.filename().string() + " with switches " +
                                                                      std::to_string(switches));
        for (std::uint8_t end : {0, 1})
            expect_same_as_the_game(with_byte(bytes, 11, end), run.filename().string() + " ended " + std::to_string(end));
        expect_same_as_the_game(with_byte(with_byte(bytes, 7, 0x07), 6, 0x80), run.filename().string() + " at 1920 wide");
        // Format 2, which the game writes now: the same header with the points after the last tick.
        expect_same_as_the_game(with_byte(with_byte(bytes, 4, 2), 30, 1), run.filename().string() + " in format 2");
    }
}

TEST(RecordingFactsTest, RefusesWhatItCannotRead)
{
    const std::string golden = read_file(golden_runs().front());
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"a picture", "GIF89a and more", "is not a recording of this game"},
        {"three bytes", "VXR", "is not a recording of this game"},
        {"the header cut short", golden.substr(0, 20), "is cut short"},
        {"format 3", with_byte(golden, 4, 3), "was written by a newer version of the game (replay format 3)"},
        {"format 258", with_byte(with_byte(golden, 4, 2), 5, 1), "was written by a newer version of the game (replay format 258)"},
        {"format 0", with_byte(golden, 4, 0), "is damaged (format version 0)"},
    };
    for (const auto& c : cases) {
        RecordingFacts facts;
        EXPECT_EQ(read_recording_facts(c.bytes, &facts), c.reason) << c.what;
    }
}

TEST(RecordingFactsTest, HashIsSha256OfTheBytes)
{
    // The test vector of FIPS 180-2 for "abc".
    EXPECT_EQ(file_hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string golden = read_file(golden_runs().front());
    EXPECT_EQ(file_hash(golden), file_hash(std::string(golden)));
    EXPECT_NE(file_hash(golden), file_hash(with_byte(golden, 10, static_cast<std::uint8_t>(golden[10] ^ 1))));
}

}  // namespace
}  // namespace vexmoor::scores
