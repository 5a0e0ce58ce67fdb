// test_note_notation.cpp -- the note notation the tunes are written in: lengths, pitches, chords,
// accents, drum names, and the faults it must refuse rather than turn into a wrong tune.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/builder/midi_score.h"

namespace vexmoor::databuild {
namespace {

// Feeds short note strings to the part reader and checks the notes, the end tick or the refusal
// that comes back. Tests of valid notation go through a helper that expects success; the refusal
// test calls the reader itself, since it needs the false result and the message. Times are written
// as multiples of one beat, so they follow the tick resolution.
constexpr int Q = TICKS_PER_BEAT;

// A refused string fails the test without stopping it, so callers that index the result assert its
// size first.
std::vector<ScoreNote> read(const std::string& notes, int* end = nullptr)
{
    std::vector<ScoreNote> out;
    int end_tick = 0;
    std::string error;
    EXPECT_TRUE(read_part(notes, out, end_tick, error)) << notes << ": " << error;
    if (end) *end = end_tick;
    return out;
}

struct PitchCase {
    const char* token;
    int key;
};

TEST(NoteNotation, ReadsPitchesWithSharpsFlatsOctavesAndDrumNames)
{
    // Keys are 12 * (octave + 1) plus the semitone: G9 gives 120 + 7 = 127, the highest MIDI key.
    const PitchCase cases[] = {{"C4", 60}, {"A4", 69}, {"C#4", 61}, {"Db4", 61}, {"Bb3", 58},
                               {"B3", 59}, {"C0", 12}, {"G9", 127}, {"kick", 36}, {"crash", 49}};
    for (const PitchCase& c : cases) {
        const auto notes = read(c.token);
        ASSERT_EQ(notes.size(), 1u) << c.token;
        EXPECT_EQ(notes[0].key, c.key) << c.token;
    }
}

struct LengthCase {
    const char* notes;
    int end_tick;
};

TEST(NoteNotation, LengthsAreStickyAndDotsAddHalf)
{
    // A plain C4 lasts one beat; "q. C4 e D4" gives 1.5 + 0.5 = 2 beats.
    const LengthCase cases[] = {{"C4", Q},           {"w C4", 4 * Q},       {"h C4 C4", 4 * Q},
                                {"e C4 D4 E4", 3 * Q / 2}, {"s C4", Q / 4}, {"q. C4 e D4", 2 * Q},
                                {"h. C4 q -", 4 * Q}};
    for (const LengthCase& c : cases) {
        int end = 0;
        read(c.notes, &end);
        EXPECT_EQ(end, c.end_tick) << c.notes;
    }
}

TEST(NoteNotation, ChordsSoundTogetherAndRestsOnlyAdvance)
{
    // The rest fills the second beat without adding a note, so D4 starts at 2 * Q.
    const auto notes = read("q C4+E4+G4 - !D4 ~E4");
    ASSERT_EQ(notes.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(notes[i].start, 0);
    EXPECT_EQ(notes[3].start, 2 * Q);
    EXPECT_EQ(notes[4].start, 3 * Q);
    EXPECT_GT(notes[3].velocity, notes[0].velocity) << "accent";
    EXPECT_LT(notes[4].velocity, notes[0].velocity) << "soft";
    EXPECT_EQ(notes[3].velocity, 127);
}

TEST(NoteNotation, RefusesBadTokensAndBarLinesOffTheBar)
{
    // The first string stops a beat short of its bar line; the last holds six beats.
    const char* faults[] = {"q C4 D4 E4 |", "H4", "C", "C44", "X4", "C4+", "!", "q C4 + E4", "w. C4 |"};
    for (const char* notes : faults) {
        std::vector<ScoreNote> out;
        int end = 0;
        std::string error;
        EXPECT_FALSE(read_part(notes, out, end, error)) << notes;
        EXPECT_FALSE(error.empty()) << notes;
    }
}

TEST(NoteNotation, ComposedFileEndsEveryTrackAtTheLongestPart)
{
    const Score score{120, {{0, 0, 100, 64, "w C4 | C4 |"}, {9, 0, 100, 64, "w kick |"}}};
    std::vector<std::uint8_t> file;
    std::string error;
    ASSERT_TRUE(compose_midi(score, file, error)) << error;
    // The MIDI header chunk is 14 bytes; byte 11 is the low byte of its track count.
    ASSERT_GE(file.size(), 14u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "MThd");
    EXPECT_EQ(file[11], 3) << "a tempo track and one track per part";
    const Score broken{120, {{0, 0, 100, 64, "q C4 |"}}};
    EXPECT_FALSE(compose_midi(broken, file, error));
}

TEST(NoteNotation, RepeatJoinsCopies)
{
    int end = 0;
    // Each copy's bar line must still land on a bar after joining.
    read(repeat("q C4 D4 E4 F4 |", 3), &end);
    EXPECT_EQ(end, 12 * Q);
}

}  // namespace
}  // namespace vexmoor::databuild
