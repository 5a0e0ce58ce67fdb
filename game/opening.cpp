// opening.cpp -- a game's opening: pictures growing to full screen between scripted wipes, timed to the
// beats of the game music, skipped by a key.
// Built on the Allegro 4 game library.
#include <chrono>
#include <climits>
#include <iterator>

#include "effects/effects.h"
#include "game/game.h"
#include "game/opening.h"
#include "present/present.h"
#include "replay/replay.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr long DEFAULT_BEAT_MICROSECONDS = 500000;  // a MIDI piece without tempo event runs at 120 beats a minute

struct OpeningStep {
    int beat;     // the wipe waits for this beat (-1: no waiting)
    int picture;  // shown after the wipe, or -1
    int divisor;
};

constexpr OpeningStep OPENING_STEPS[] = {
    {-1, OBJ_OPENING_FIRST + 2, 4}, {5, OBJ_OPENING_FIRST + 3, 3}, {9, OBJ_OPENING_FIRST + 4, 2},
    {11, OBJ_OPENING_FIRST, 1},     {13, -1, 0},                   {14, -1, 0},
    {15, -1, 0},                    {16, -1, 0},
};
// Every step's wipe draws once from the generator (the script it runs) and nothing else in the opening
// draws: a recording keeps the opening as that count, and playback refuses more than a whole opening makes.
static_assert(std::size(OPENING_STEPS) == MAX_OPENING_DRAWS);

// A MIDI variable-length number; pos moves past it, never beyond end. A value that no longer fits a long
// stops growing (it is far past any length a track can hold anyway).
long read_variable_length(const unsigned char* data, int& pos, int end)
{
    constexpr long GROWTH_LIMIT = LONG_MAX >> 7;
    long value = 0;
    while (pos < end) {
        const unsigned char byte = data[pos++];
        if (value <= GROWTH_LIMIT) value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) break;
    }
    return value;
}

// The tempo of the first set-tempo event in one track, or 0 when the track has none. An event whose
// length runs past the end of the track ends the scan: the track is cut short there.
long track_tempo(const unsigned char* data, int length)
{
    int pos = 0;
    unsigned char status = 0;
    while (pos < length) {
        read_variable_length(data, pos, length);  // delta time
        if (pos >= length) break;
        if (data[pos] & 0x80) status = data[pos++];
        if (status == 0xFF) {
            if (pos >= length) break;
            const unsigned char type = data[pos++];
            const long size = read_variable_length(data, pos, length);
            if (size > length - pos) break;
            if (type == 0x51 && size == 3) return (long(data[pos]) << 16) | (long(data[pos + 1]) << 8) | data[pos + 2];
            pos += int(size);
        } else if (status == 0xF0 || status == 0xF7) {
            const long size = read_variable_length(data, pos, length);
            if (size > length - pos) break;
            pos += int(size);
        } else {
            const int kind = status & 0xF0;
            pos += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        }
    }
    return 0;
}


// Plays the wipes and pictures until one is interrupted by the player.
void run_opening_steps()
{
    for (const OpeningStep& step : OPENING_STEPS) {
        if (run_screen_wipe(step.beat)) return;
        if (step.picture >= 0) show_opening_picture(step.picture, step.divisor);
    }
}

}  // namespace

long midi_beat_microseconds(const MIDI* music)
{
    if (!music) return DEFAULT_BEAT_MICROSECONDS;
    for (const auto& track : music->track) {
        if (!track.data) continue;
        const long tempo = track_tempo(track.data, track.len);
        if (tempo > 0) return tempo;
    }
    return DEFAULT_BEAT_MICROSECONDS;
}

void wait_for_music_beat(int beat, const MIDI* music, std::chrono::steady_clock::time_point music_started)
{
    const auto beat_length = std::chrono::microseconds(midi_beat_microseconds(music));
    const auto deadline = music_started + beat_length * (beat + 1);
    while (midi_pos < beat && std::chrono::steady_clock::now() < deadline && !close_requested) rest(1);
}

void show_opening_picture(int object, int divisor)
{
    BITMAP* picture = data_bitmap(object);
    int width = SCREEN_W * 2 / divisor;
    if (width > SCREEN_W) width = SCREEN_W;
    const int height = SCREEN_H / divisor;
    clear_bitmap(screen);
    stretch_blit(picture, screen, 0, 0, picture->w, picture->h, (SCREEN_W - width) / 2, (SCREEN_H - height) / 2,
                 width, height);
}

void run_opening()
{
    show_opening_picture(OBJ_OPENING_FIRST + 1, 5);
    MIDI* music = data_midi(OBJ_GAME_MUSIC);
    play_midi(music, TRUE);
    const auto music_started = std::chrono::steady_clock::now();
    clear_key_buffer();

    run_opening_steps();

    clear_bitmap(screen);
    clear_bitmap(back_buffer);
    present_frame();
    if (!keypressed() && !joystick_button_down()) wait_for_music_beat(PLAY_START_BEAT, music, music_started);

    clear_key_buffer();
    set_palette(data_palette(OBJ_GAME_PALETTE));
    position_mouse(SCREEN_W / 2, SCREEN_H / 2);
}

}  // namespace vexmoor
