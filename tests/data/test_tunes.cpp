// test_tunes.cpp -- the two tunes as the game plays them: the game tune's opening accents on the beats
// the opening's wipes wait for, play starting after beat 17, and both tunes ending together on a bar
// line with every note released, so that looping them is seamless.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "data/demo_objects.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace vexmoor {
namespace {

struct NoteOn {
    long tick;
    int channel;
    int key;
    int velocity;
};

// What one track holds, read from the library's MIDI object.
struct TrackEvents {
    std::vector<NoteOn> note_ons;
    long end_tick = 0;        // the tick of the end-of-track event
    int notes_left_open = 0;  // notes still sounding at the end of the track
    bool ended = false;
};

long read_varlen(const unsigned char*& p, const unsigned char* end)
{
    long value = 0;
    while (p < end) {
        const unsigned char b = *p++;
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) break;
    }
    return value;
}

TrackEvents read_track(const unsigned char* p, int len)
{
    TrackEvents out;
    const unsigned char* end = p + len;
    long tick = 0;
    unsigned char status = 0;
    std::map<std::pair<int, int>, int> sounding;
    while (p < end) {
        tick += read_varlen(p, end);
        if (*p & 0x80) status = *p++;
        if (status == 0xFF) {
            const unsigned char type = *p++;
            const long size = read_varlen(p, end);
            p += size;
            if (type == 0x2F) {
                out.ended = true;
                out.end_tick = tick;
                break;
            }
        } else if (status == 0xF0 || status == 0xF7) {
            p += read_varlen(p, end);
        } else {
            const int kind = status & 0xF0, channel = status & 0x0F;
            const int a = *p++;
            const int b = (kind == 0xC0 || kind == 0xD0) ? 0 : *p++;
            if (kind == 0x90 && b > 0) {
                out.note_ons.push_back({tick, channel, a, b});
                ++sounding[{channel, a}];
            } else if (kind == 0x80 || (kind == 0x90 && b == 0)) {
                --sounding[{channel, a}];
            }
        }
    }
    for (const auto& [key, count] : sounding) out.notes_left_open += std::max(count, 0);
    return out;
}

std::vector<TrackEvents> read_tracks(const MIDI* midi)
{
    std::vector<TrackEvents> tracks;
    for (int t = 0; t < MIDI_TRACKS; ++t)
        if (midi->track[t].data && midi->track[t].len > 0) tracks.push_back(read_track(midi->track[t].data, midi->track[t].len));
    return tracks;
}

class Tunes : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(test::load_test_datafile(), nullptr); }
};

TEST_F(Tunes, GameTuneAccentsFallOnTheOpeningsBeatsOnly)
{
    const MIDI* music = data_midi(OBJ_GAME_MUSIC);
    std::set<long> accented_beats;
    for (const TrackEvents& track : read_tracks(music))
        for (const NoteOn& n : track.note_ons)
            if (n.velocity == 127 && n.tick <= 16L * music->divisions) {
                EXPECT_EQ(n.tick % music->divisions, 0) << "an accent off the beat at tick " << n.tick;
                accented_beats.insert(n.tick / music->divisions);
            }
    EXPECT_EQ(accented_beats, (std::set<long>{5, 9, 11, 13, 14, 15, 16}));
}

TEST_F(Tunes, GameTuneRunsWellPastTheStartOfPlay)
{
    const MIDI* music = data_midi(OBJ_GAME_MUSIC);
    long end = 0;
    for (const TrackEvents& track : read_tracks(music)) end = std::max(end, track.end_tick);
    EXPECT_GE(end, 48L * music->divisions) << "the tune should carry on for a good while after beat 17";
}

struct LoopCase {
    int object;
    const char* name;
};

class TunesLoop : public Tunes, public testing::WithParamInterface<LoopCase> {};

// A looped tune wraps when its last track ends: every track must end on the same bar line with no
// note left hanging, or the loop stumbles or drones.
TEST_P(TunesLoop, EveryTrackEndsTogetherOnABarLineWithAllNotesReleased)
{
    const MIDI* music = data_midi(GetParam().object);
    const std::vector<TrackEvents> tracks = read_tracks(music);
    ASSERT_GE(tracks.size(), 2u);
    const long end = tracks.front().end_tick;
    int notes = 0;
    for (const TrackEvents& track : tracks) {
        EXPECT_TRUE(track.ended);
        EXPECT_EQ(track.end_tick, end);
        EXPECT_EQ(track.notes_left_open, 0);
        notes += static_cast<int>(track.note_ons.size());
        for (const NoteOn& n : track.note_ons) EXPECT_LT(n.tick, end);
    }
    EXPECT_GT(notes, 100);
    EXPECT_EQ(end % (4L * music->divisions), 0) << "ends off the bar line";
}

INSTANTIATE_TEST_SUITE_P(BothTunes, TunesLoop,
                         testing::Values(LoopCase{OBJ_GAME_MUSIC, "game"}, LoopCase{OBJ_TITLE_MUSIC, "title"}),
                         [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexmoor
