// sound_volume.cpp -- the music and sound-effects volumes and the mute. The music goes through the
// library's music volume, which acts on the notes as they start; every sound effect is started and
// adjusted here at the effects volume. The library's own sample volume stays full while sound is on: the
// software synthesizer plays the music's notes as samples too, so it would quieten the music as well.
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr int LIBRARY_FULL_VOLUME = 255;

int music_library_volume() { return settings.muted ? 0 : settings.music_volume * LIBRARY_FULL_VOLUME / 100; }

}  // namespace

void apply_sound_volumes() { set_volume(settings.muted ? 0 : LIBRARY_FULL_VOLUME, music_library_volume()); }

int effect_volume(int volume) { return settings.muted ? 0 : volume * settings.effects_volume / 100; }

int play_effect(const SAMPLE* sample, int volume, int pan, int frequency, int loop)
{
    return play_sample(sample, effect_volume(volume), pan, frequency, loop);
}

void adjust_effect(const SAMPLE* sample, int volume, int pan, int frequency, int loop)
{
    adjust_sample(sample, effect_volume(volume), pan, frequency, loop);
}

}  // namespace vexmoor
