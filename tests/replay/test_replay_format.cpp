// test_replay_format.cpp -- the replay file: runs of controls (format 3), tick records (formats 1, 2) and
// whole recordings read back as written, and every file that is not a whole recording of this game
// (missing, cut, damaged, foreign, newer, at a screen size no game is played at, with a field format 3
// fixes set otherwise) refused with its reason; the facts the score server reads.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/base.h"
#include "replay/replay_format.h"
#include "tests/replay/recording_bytes.h"
#include "shell/shell.h"

namespace vexmoor {
namespace {

Recording sample_recording(int ticks)
{
    Recording r;
    r.header = ReplayHeader{2, 800, 600, SWITCH_CHEAT, END_GAME_OVER, 1u, 0x12345678u, 0, -300,
                            CHECKPOINT_INTERVAL, 3};
    for (int t = 0; t < ticks; t++) {
        const TickRecord tick{t % 32, t % 4 == 0 ? 1 : 0, t % 100 == 99 ? 1 : 0};
        append_tick(&r.records, t == 7 ? TickRecord{3, 4000, 2} : tick);
        if ((t + 1) % CHECKPOINT_INTERVAL == 0) r.checkpoints.push_back(0xC0DE0000u + t);
    }
    r.header.ticks = static_cast<std::uint32_t>(ticks);
    r.end_hash = 0x0123456789ABCDEFull;
    return r;
}

std::string refusal(const std::vector<std::uint8_t>& bytes)
{
    Recording r;
    std::string why;
    if (decode_recording(bytes.data(), bytes.size(), &r, &why)) return "accepted";
    return why;
}

TEST(ReplayRecords, EveryTickReadsBackAsWritten)
{
    const TickRecord cases[] = {
        {0, 0, 0},  {31, 2, 1},  {5, 1, 0},      {16, 3, 0},   // three steps no longer fit the short form
        {1, 0, 2},  {2, 250, 0}, {31, 100000, 9}, {0, 0, 100000},
        // A game stopped for hours counts a million effects steps or points before its next tick; the
        // counters hold up to INT_MAX.
        {0, 1000000, 0}, {0, 0, 1000000}, {31, INT_MAX, INT_MAX},
    };
    std::vector<std::uint8_t> records;
    for (const TickRecord& c : cases) append_tick(&records, c);
    std::size_t pos = 0;
    for (const TickRecord& c : cases) {
        TickRecord back{};
        ASSERT_TRUE(read_tick(records.data(), records.size(), &pos, &back));
        EXPECT_EQ(back.controls, c.controls);
        EXPECT_EQ(back.steps, c.steps);
        EXPECT_EQ(back.points, c.points);
    }
    EXPECT_EQ(pos, records.size());
    TickRecord beyond{};
    EXPECT_FALSE(read_tick(records.data(), records.size(), &pos, &beyond));
}

TEST(ReplayRecords, AnOrdinaryTickTakesOneByte)
{
    std::vector<std::uint8_t> records;
    append_tick(&records, TickRecord{CONTROL_LEFT | CONTROL_FIRE, 2, 1});
    EXPECT_EQ(records.size(), 1u);
}

TEST(ReplayRecords, DamagedLongRecordsAreRefused)
{
    const std::vector<std::vector<std::uint8_t>> cases = {
        {0xC0},                                      // long record without its numbers
        {0xC0, 0x05},                                // ... without its points
        {0xE0, 0x05, 0x00},                          // point bit set on a long record
        {0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00},  // a number of more than five bytes
        {0xC0, 0x80, 0x80, 0x80, 0x80, 0x08, 0x00},  // 2^31 steps in one tick: more than a counter holds
        {0xC0, 0x00, 0x80, 0x80, 0x80, 0x80, 0x08},  // ... or 2^31 points
    };
    for (const auto& bytes : cases) {
        std::size_t pos = 0;
        TickRecord tick{};
        EXPECT_FALSE(read_tick(bytes.data(), bytes.size(), &pos, &tick)) << bytes.size();
    }
}

TEST(ReplayFile, ARecordingReadsBackWhole)
{
    const Recording r = sample_recording(200);
    const std::vector<std::uint8_t> bytes = bytes_of(r);
    Recording back;
    std::string why;
    ASSERT_TRUE(decode_recording(bytes.data(), bytes.size(), &back, &why)) << why;
    EXPECT_EQ(back.header.screen_w, 800);
    EXPECT_EQ(back.header.screen_h, 600);
    EXPECT_EQ(back.header.switches, SWITCH_CHEAT);
    EXPECT_EQ(back.header.rand_after_opening, 0x12345678u);
    EXPECT_EQ(back.header.ticks, 200u);
    EXPECT_EQ(back.header.score, -300);
    EXPECT_EQ(back.header.end_points, 3);
    EXPECT_EQ(back.records, r.records);
    EXPECT_EQ(back.checkpoints, r.checkpoints);
    EXPECT_EQ(back.end_hash, r.end_hash);
    EXPECT_EQ(bytes.size(), REPLAY_HEADER_BYTES + r.records.size() + 4 * (200 / CHECKPOINT_INTERVAL) + REPLAY_TRAILER_BYTES);
}

TEST(ReplayFile, ForeignAndNewerFilesAreRefusedWithTheirReason)
{
    const std::vector<std::uint8_t> good = bytes_of(sample_recording(100));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;  // the start of the reason
    };
    std::vector<Case> cases = {
        {"empty", {}, "is not a replay of this game"},
        {"three bytes", {'V', 'X', 'R'}, "is not a replay of this game"},
        {"a high-score file", {'s', 'l', 'h', '!', 0, 0, 0, 0}, "is not a replay of this game"},
        {"only the magic", {'V', 'X', 'R', 'P'}, "is cut short"},
    };
    // The bytes from offset on replaced by values, the checksum made right again.
    auto changed = [&](int offset, std::initializer_list<std::uint8_t> values) {
        std::vector<std::uint8_t> b = good;
        for (std::uint8_t v : values) b[offset++] = v;
        reseal(&b);
        return b;
    };
    cases.push_back({"format 4", changed(4, {4, 0}), "was written by a newer version of the game (replay format 4; this one plays format 3 and older)"});
    cases.push_back({"format 0", changed(4, {0, 0}), "is damaged"});
    cases.push_back({"width 0", changed(6, {0, 0}), "is damaged (its screen size, 0 x 600, is not one the game plays at"});
    cases.push_back({"unknown switch", changed(10, {4}), "is damaged (unknown switches)"});
    cases.push_back({"unknown end", changed(11, {7}), "is damaged (unknown way"});
    cases.push_back({"checkpoint interval 0", changed(28, {0, 0}), "is damaged (checkpoint interval 0)"});
    cases.push_back({"height 9000", changed(8, {0x28, 0x23}), "is damaged (its screen size, 800 x 9000, is not one"});
    cases.push_back({"one tick more than recorded", changed(20, {101}), "is damaged (its tick records do not read)"});
    cases.push_back({"a byte added", [&] {
                         std::vector<std::uint8_t> b = good;
                         b.push_back(0);
                         return b;
                     }(),
                     "is damaged (bytes after its end)"});
    for (const Case& c : cases) EXPECT_EQ(refusal(c.bytes).rfind(c.reason, 0), 0u) << c.what << ": " << refusal(c.bytes);
}

TEST(ReplayFile, OnlyScreenSizesTheGameCanBePlayedAtAreAccepted)
{
    struct Case {
        int width, height;
        bool accepted;
    };
    const Case cases[] = {
        {640, 480, true},    {320, 200, true},   {6400, 8192, true}, {1920, 1080, true},
        {32, 480, false},    // the aliens' columns would be taken modulo 0
        {16, 16, false},     {319, 200, false}, {320, 199, false},  {256, 224, false},
        {6401, 600, false},  // the world's tick would be 0 milliseconds long
        {640, 8193, false},  {0, 0, false},
    };
    for (const Case& c : cases) {
        Recording r = sample_recording(40);
        r.header.screen_w = c.width;
        r.header.screen_h = c.height;
        const std::string why = refusal(bytes_of(r));
        if (c.accepted)
            EXPECT_EQ(why, "accepted") << c.width << " x " << c.height;
        else
            EXPECT_EQ(why.rfind("is damaged (its screen size, " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                    ", is not one the game plays at: 320 x 200 up to 6400 x 8192)",
                                0),
                      0u)
                << why;
    }
}

// The second timer's points after the last tick came with format 2; in format 1 their two bytes were
// reserved, and such a file (the golden runs among them) has none.
TEST(ReplayFile, PointsAfterTheLastTickAreReadFromFormatTwoOn)
{
    struct Case {
        std::uint8_t version;
        std::uint8_t low, high;  // the two bytes at offset 30
        int end_points;
    };
    const Case cases[] = {{1, 0, 0, 0}, {2, 3, 0, 3}, {2, 0xFF, 0xFF, MAX_END_POINTS}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = bytes_of(sample_recording(40));
        bytes[4] = c.version;
        bytes[5] = 0;
        bytes[30] = c.low;
        bytes[31] = c.high;
        reseal(&bytes);
        Recording back;
        std::string why;
        ASSERT_TRUE(decode_recording(bytes.data(), bytes.size(), &back, &why)) << why;
        EXPECT_EQ(back.header.end_points, c.end_points) << "format " << int(c.version) << ", " << int(c.low);
    }
}

// ---- Format 3: runs of controls ----

// A format 3 recording of `ticks` ticks whose controls change every `hold` ticks.
Recording sample_runs(std::uint32_t ticks, std::uint32_t hold, int switches = SWITCH_CHEAT)
{
    Recording r;
    r.header = ReplayHeader{REPLAY_VERSION, 800, 600, switches, END_GAME_OVER, 1u, 0, ticks, -300, CHECKPOINT_INTERVAL,
                            0, 5};
    const int accelerate = (switches & SWITCH_TURBO) ? CONTROL_ACCELERATE : 0;
    for (std::uint32_t t = 0, n = 0; t < ticks; t += hold, n++)
        append_run(&r.records, static_cast<int>(n % 2 ? CONTROL_FIRE : CONTROL_LEFT) | accelerate, std::min(hold, ticks - t));
    r.checkpoints.assign(ticks / CHECKPOINT_INTERVAL, 0xC0DEu);
    r.end_hash = 0x0123456789ABCDEFull;
    return r;
}

// A recording of the old format and one of format 3 (its controls in runs): no cut and no changed byte reads.
TEST(ReplayFile, EveryCutAndEveryChangedByteIsRefused)
{
    for (const Recording& recording : {sample_recording(70), sample_runs(70, 9)}) {
        const std::vector<std::uint8_t> good = bytes_of(recording);
        const int version = recording.header.version;
        ASSERT_EQ(refusal(good), "accepted") << "format " << version;
        for (std::size_t length = 0; length < good.size(); length++) {
            const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(length));
            EXPECT_NE(refusal(cut), "accepted") << "format " << version << " cut to " << length;
        }
        for (std::size_t i = 0; i < good.size(); i++) {
            std::vector<std::uint8_t> damaged = good;
            damaged[i] ^= 0x10;
            EXPECT_NE(refusal(damaged), "accepted") << "format " << version << " byte " << i;
        }
    }
}

TEST(ReplayRuns, EveryRunReadsBackAsWrittenInAsFewBytesAsItNeeds)
{
    struct Case {
        int controls;
        std::uint32_t length;
        std::size_t bytes;
    };
    const Case cases[] = {
        {0, 1, 1},     {31, 7, 1},      {5, 8, 2},          {16, 135, 2},         {CONTROL_FIRE, 136, 3},
        {1, 16391, 3}, {2, 16392, 4},   {3, 10800000, 5},   {4, 0x7FFFFFFFu + 8, 6},
    };
    std::vector<std::uint8_t> records;
    for (const Case& c : cases) {
        const std::size_t before = records.size();
        append_run(&records, c.controls, c.length);
        EXPECT_EQ(records.size() - before, c.bytes) << c.length << " ticks";
    }
    std::size_t pos = 0;
    for (const Case& c : cases) {
        int controls = -1;
        std::uint32_t length = 0;
        ASSERT_TRUE(read_run(records.data(), records.size(), &pos, &controls, &length)) << c.length;
        EXPECT_EQ(controls, c.controls);
        EXPECT_EQ(length, c.length);
    }
    EXPECT_EQ(pos, records.size());
    int controls = 0;
    std::uint32_t length = 0;
    EXPECT_FALSE(read_run(records.data(), records.size(), &pos, &controls, &length)) << "past the end";
}

TEST(ReplayRuns, RunsTheGameDoesNotWriteDoNotRead)
{
    const std::vector<std::vector<std::uint8_t>> cases = {
        {0xE0},                                // a long run without its number
        {0xE0, 0x80},                          // ... cut inside it
        {0xE0, 0x85, 0x00},                    // a needless zero byte at its end
        {0xE0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  // a number of more than five bytes' worth
        {0xE0, 0x80, 0x80, 0x80, 0x80, 0x08},  // more than a counter holds
    };
    for (const auto& bytes : cases) {
        std::size_t pos = 0;
        int controls = 0;
        std::uint32_t length = 0;
        EXPECT_FALSE(read_run(bytes.data(), bytes.size(), &pos, &controls, &length)) << bytes.size() << " bytes";
    }
}

TEST(ReplayFile, AFormatThreeRecordingReadsBackWhole)
{
    const Recording r = sample_runs(1000, 50);
    const std::vector<std::uint8_t> bytes = bytes_of(r);
    Recording back;
    std::string why;
    ASSERT_TRUE(decode_recording(bytes.data(), bytes.size(), &back, &why)) << why;
    EXPECT_EQ(back.header.version, 3);
    EXPECT_EQ(back.header.opening_draws, 5u);
    EXPECT_EQ(back.header.ticks, 1000u);
    EXPECT_EQ(back.header.end_points, 0);
    EXPECT_EQ(back.records, r.records);
    EXPECT_EQ(back.records.size(), 40u) << "twenty runs of 50 ticks, two bytes each";
    EXPECT_EQ(back.checkpoints, r.checkpoints);
    EXPECT_EQ(bytes.size(), REPLAY_HEADER_BYTES + 40u + 4 * (1000 / CHECKPOINT_INTERVAL) + REPLAY_TRAILER_BYTES);
    EXPECT_EQ(get_le32(bytes.data() + 16), 5u) << "the opening's draws at offset 16";
}

// Format 3 fixes what the game writes: every other value is refused before anything plays, with its reason.
TEST(ReplayFile, AFormatThreeFileTheGameCannotWriteIsRefused)
{
    const Recording good = sample_runs(200, 20);
    ASSERT_EQ(refusal(bytes_of(good)), "accepted");
    struct Case {
        const char* what;
        int offset;                       // a header field changed: its offset, value and size
        std::uint32_t value;
        int size;
        std::vector<std::uint8_t> runs;   // or, with offset -1, the runs of controls replaced
        const char* reason;
    };
    const Case cases[] = {
        // Offset 30 holds a daily game's date, whose state the game would have started from.
        {"a daily date set", 30, 1, 2, {}, "does not start as the daily game of 1970-01-02 does"},
        {"a daily date's high byte set", 31, 0x80, 1, {}, "does not start as the daily game of 2059-09-19 does"},
        {"checkpoint interval 64", 28, 64, 2, {}, "is damaged (checkpoint interval 64; the game writes 32)"},
        {"checkpoint interval 65535", 28, 65535, 2, {}, "is damaged (checkpoint interval 65535; the game writes 32)"},
        {"an opening of 9 draws", 16, 9, 4, {}, "is damaged (an opening of 9 generator draws; a whole opening makes at most 8)"},
        {"an opening of 4 billion draws", 16, 0xFFFFFFFFu, 4, {}, "is damaged (an opening of 4294967295 generator draws"},
        {"two runs alike in a row", -1, 0, 0, {0x09, 0x09}, "is damaged (two runs of the same controls in a row)"},
        {"runs past the ticks", -1, 0, 0, {0xE1, 0x00, 0xE2, 0xFF, 0x01}, "is damaged (its controls run past its ticks)"},
        {"runs short of the ticks", -1, 0, 0, {0xE1, 0x00}, "is damaged (its controls end before its ticks)"},
        {"a run that does not read", -1, 0, 0, {0xE1, 0x85, 0x00}, "is damaged (its controls do not read)"},
    };
    for (const Case& c : cases) {
        Recording r = good;
        if (c.offset < 0) r.records = c.runs;
        std::vector<std::uint8_t> bytes = bytes_of(r);
        if (c.offset >= 0) put_le(bytes.data() + c.offset, c.value, c.size);
        reseal(&bytes);
        const std::string why = refusal(bytes);
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.what << ": " << why;
    }
}

TEST(ReplayFile, AFormatThreeTurboGameHoldsAccelerateOnEveryTick)
{
    EXPECT_EQ(refusal(bytes_of(sample_runs(200, 20, SWITCH_TURBO))), "accepted");
    Recording r = sample_runs(200, 20, SWITCH_TURBO);
    r.records.clear();
    append_run(&r.records, CONTROL_ACCELERATE, 100);
    append_run(&r.records, CONTROL_FIRE, 100);  // accelerate let go
    EXPECT_EQ(refusal(bytes_of(r)), "is damaged (a -turbo game with accelerate let go)");
}

// Format 1 kept its two bytes at offset 30 reserved, and the game wrote them 0.
TEST(ReplayFile, AFormatOneFileWithItsReservedBytesSetIsRefused)
{
    std::vector<std::uint8_t> bytes = bytes_of(sample_recording(40));
    bytes[4] = 1;
    bytes[30] = 3;
    reseal(&bytes);
    EXPECT_EQ(refusal(bytes), "is damaged (its reserved bytes are not zero)");
}

// The facts the score server reads come from the same reader and the same checks as the game's playback.
TEST(RecordingFacts, AreTheHeadersOnceTheWholeFileIsChecked)
{
    Recording r = sample_recording(100);
    r.records.clear();  // the clock's pace, without the sample's stall of 4000 steps
    for (int t = 0; t < 100; t++) append_tick(&r.records, TickRecord{CONTROL_ACCELERATE, t % 4 == 0 ? 1 : 0, 0});
    r.header.switches = SWITCH_CHEAT | SWITCH_TURBO;
    r.header.end = END_ABANDONED;
    const std::vector<std::uint8_t> bytes = bytes_of(r);
    RecordingFacts facts;
    std::string why;
    ASSERT_TRUE(read_recording_facts(bytes.data(), bytes.size(), &facts, &why)) << why;
    EXPECT_EQ(facts.version, 2);
    EXPECT_EQ(facts.width, 800);
    EXPECT_EQ(facts.height, 600);
    EXPECT_TRUE(facts.cheat);
    EXPECT_TRUE(facts.turbo);
    EXPECT_TRUE(facts.abandoned);
    EXPECT_EQ(facts.ticks, 100u);
    EXPECT_EQ(facts.score, -300);
    EXPECT_EQ(facts.end_hash, 0x0123456789ABCDEFull);

    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
    EXPECT_FALSE(read_recording_facts(cut.data(), cut.size(), &facts, &why));
    EXPECT_EQ(why, "is cut short");
    // The work a playback would do is weighed too.
    const std::vector<std::uint8_t> stalled = bytes_of(sample_recording(100));
    EXPECT_FALSE(read_recording_facts(stalled.data(), stalled.size(), &facts, &why));
    EXPECT_EQ(why.rfind("asks for more effects steps than its play time allows (", 0), 0u) << why;
}

}  // namespace
}  // namespace vexmoor
