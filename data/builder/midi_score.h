// midi_score.h -- turns tunes written in a small note notation into standard MIDI files.
//
// The notation, one string per part, tokens separated by spaces:
//   w h q e s       set the length of the following notes: whole, half, quarter (one beat), eighth, sixteenth;
//                   a trailing '.' makes it dotted (w. h. q. e.)
//   C4 F#3 Bb5      a note: letter, optional sharp '#' or flat 'b', octave (C4 is middle C, MIDI note 60)
//   C4+E4+G4        a chord: notes sounding together
//   kick snare hat openhat crash ride tom  drum names (for the drum channel)
//   -               a rest
//   !               before a note or chord: play it accented (full velocity)
//   ~               before a note or chord: play it softly
//   |               a bar line: the builder checks that it falls on a whole bar (four beats)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexmoor::databuild {

constexpr int MIDI_DRUM_CHANNEL = 9;
constexpr int TICKS_PER_BEAT = 96;

struct ScorePart {
    int channel;        // 0..15, 9 is the drum channel
    int program;        // General MIDI instrument 0..127 (ignored on the drum channel)
    int volume;         // channel volume 0..127
    int pan;            // 0..127, 64 centre
    std::string notes;  // the part in the notation above
};

struct Score {
    int beats_per_minute;
    std::vector<ScorePart> parts;
};

// A note as played: start and length in ticks of TICKS_PER_BEAT.
struct ScoreNote {
    int start;
    int length;
    int key;
    int velocity;
};

// Reads one part. Returns false and describes the fault in error on bad notation or a misplaced bar line.
bool read_part(const std::string& notes, std::vector<ScoreNote>& out, int& end_tick, std::string& error);

// Builds a format 1 MIDI file; every part ends at the end of the longest part, so a looped tune
// wraps on the bar line. False with error set on bad notation.
bool compose_midi(const Score& score, std::vector<std::uint8_t>& file, std::string& error);

// Repeats a piece of notation n times.
std::string repeat(const std::string& notes, int n);

}  // namespace vexmoor::databuild
