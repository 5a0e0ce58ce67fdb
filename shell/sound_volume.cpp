// sound_volume.cpp -- the music and sound-effects volumes and the mute, through the library's own volume
// scaling, which acts on what is playing as well as on what starts later.
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr int LIBRARY_FULL_VOLUME = 255;

int library_volume(int percent) { return settings.muted ? 0 : percent * LIBRARY_FULL_VOLUME / 100; }

}  // namespace

void apply_sound_volumes() { set_volume(library_volume(settings.effects_volume), library_volume(settings.music_volume)); }

}  // namespace vexmoor
