// music.cpp -- the two tunes, written out in the note notation of midi_score.h.
//
// The game tune opens with four bars whose accents fall on beats 5, 9, 11, 13, 14, 15 and 16 (the
// beats the opening's wipes wait for); the main groove starts on beat 16 and play on beat 17. The tune
// ends on a bar line and loops back to its quiet first bar. The title tune is sixteen bars in A minor,
// an arpeggio with the melody entering in the second half, looping on its last bar line.
#include <string>

#include "data/demo_objects.h"
#include "midi_score.h"
#include "music.h"

namespace vexmoor::databuild {

namespace {

// General MIDI instruments.
constexpr int SYNTH_BASS = 38;
constexpr int SYNTH_BRASS = 62;
constexpr int SAW_LEAD = 81;
constexpr int WARM_PAD = 89;
constexpr int FINGER_BASS = 33;
constexpr int MUSIC_BOX = 10;
constexpr int FLUTE = 73;
constexpr int STRINGS = 49;

// Eight eighth notes on a chord root: low, low, octave, low, low, low, octave, low.
std::string bass_bar(const std::string& low, const std::string& high)
{
    return "e " + low + " " + low + " " + high + " " + low + " " + low + " " + low + " " + high + " " + low + " | ";
}

// One bar of eighth notes rising and falling through four chord notes.
std::string arpeggio_bar(const std::string& a, const std::string& b, const std::string& c, const std::string& d)
{
    return "e " + a + " " + b + " " + c + " " + d + " " + c + " " + b + " " + a + " " + b + " | ";
}

Score game_tune()
{
    const std::string progression =
        "w D3+F3+A3 | Bb2+D3+F3 | C3+E3+G3 | A2+C3+E3 | D3+F3+A3 | Bb2+D3+F3 | C3+E3+G3 | A2+C#3+E3 | ";
    const std::string pad = "w ~D3+F3+A3 | ~Bb2+D3+F3 | ~C3+E3+G3 | ~A2+C#3+E3 | " + repeat(progression, 2);

    // Brass: the opening's hits, then silence for the first pass of the melody and a soft counter-line
    // under the second.
    const std::string counter_line = "h ~A4 ~F4 | ~F4 ~D4 | ~G4 ~E4 | ~E4 ~C4 | ~F4 ~A4 | ~D5 ~Bb4 | ~C5 ~G4 | ~E4 ~C#4 | ";
    const std::string stabs = "w - | q - !D4+F4+A4 h - | q - !Bb3+D4+F4 - !C4+E4+G4 | q - !A3+C#4+E4 !A3+C#4+E4 !A3+C#4+E4 | "
                              "q !D4+F4+A4 - h - | " + repeat("w - |", 7) + counter_line;

    const std::string groove = bass_bar("D2", "D3") + bass_bar("Bb1", "Bb2") + bass_bar("C2", "C3") + bass_bar("A1", "A2") +
                               bass_bar("D2", "D3") + bass_bar("Bb1", "Bb2") + bass_bar("C2", "C3") + bass_bar("A1", "A2");
    const std::string bass = "w - | q - !D2 h - | q - !Bb1 - !C2 | q - !A1 !A1 !A1 | " + repeat(groove, 2);

    const std::string melody =
        "q D5 e F5 G5 q A5 e G5 F5 | h. F5 q D5 | q E5 e G5 F5 q E5 C5 | h A4 q C5 E5 | "
        "q D5 e F5 G5 q A5 e C6 A5 | q Bb5 A5 G5 F5 | q G5 e E5 F5 q G5 C6 | h. A5 q C#5 | ";
    const std::string lead = repeat("w - |", 4) + repeat(melody, 2);

    const std::string beat = "e kick+hat hat snare+hat hat kick+hat kick+hat snare+hat hat | ";
    const std::string fill = "e kick+hat hat snare+hat hat s snare snare snare snare tom tom hitom hitom | ";
    const std::string four_bars = "e !crash+kick hat snare+hat hat kick+hat kick+hat snare+hat hat | " + beat + beat + fill;
    const std::string drums = "q ~hat ~hat ~hat ~hat | q ~hat !crash+kick ~hat ~hat | q ~hat !crash+kick ~hat !crash+kick | "
                              "q ~hat !crash+kick !kick+snare !kick+snare | " + repeat(four_bars, 4);

    return {120,
            {{0, WARM_PAD, 60, 64, pad},
             {1, SYNTH_BRASS, 62, 70, stabs},
             {2, SYNTH_BASS, 80, 64, bass},
             {3, SAW_LEAD, 62, 58, lead},
             {MIDI_DRUM_CHANNEL, 0, 64, 64, drums}}};
}

Score title_tune()
{
    const std::string chords = "w A3+C4+E4 | F3+A3+C4 | G3+C4+E4 | G3+B3+D4 | A3+C4+E4 | F3+A3+C4 | G3+B3+D4 | G#3+B3+E4 | ";
    const std::string arpeggios = arpeggio_bar("A4", "C5", "E5", "A5") + arpeggio_bar("F4", "A4", "C5", "F5") +
                                  arpeggio_bar("E4", "G4", "C5", "E5") + arpeggio_bar("D4", "G4", "B4", "D5") +
                                  arpeggio_bar("A4", "C5", "E5", "A5") + arpeggio_bar("F4", "A4", "C5", "F5") +
                                  arpeggio_bar("D4", "G4", "B4", "D5") + arpeggio_bar("E4", "G#4", "B4", "E5");
    const std::string bass = "h A2 q A2 E2 | h F2 q F2 C3 | h C3 q C3 G2 | h G2 q G2 D3 | "
                             "h A2 q A2 E2 | h F2 q F2 C3 | h G2 q G2 D3 | h E2 q E2 B1 | ";
    const std::string melody = "h E5 q A5 B5 | h. C6 q A5 | q G5 E5 q. C5 e D5 | w D5 | "
                               "h E5 q A5 B5 | q C6 D6 C6 A5 | q B5 G5 q. D5 e G5 | w G#5 | ";
    const std::string shaker = "e ~hat ~hat ~hat ~hat ~hat ~hat ~hat ~hat | ";
    return {92,
            {{0, STRINGS, 70, 64, repeat(chords, 2)},
             {1, MUSIC_BOX, 90, 40, repeat(arpeggios, 2)},
             {2, FINGER_BASS, 100, 64, repeat(bass, 2)},
             {3, FLUTE, 96, 84, repeat("w - |", 8) + melody},
             {MIDI_DRUM_CHANNEL, 0, 60, 64, repeat("w - |", 8) + repeat(shaker, 8)}}};
}

}  // namespace

void build_music(Workshop& shop)
{
    shop.add_midi(OBJ_GAME_MUSIC, "game_music", game_tune());
    shop.add_midi(OBJ_TITLE_MUSIC, "title_music", title_tune());
}

}  // namespace vexmoor::databuild
