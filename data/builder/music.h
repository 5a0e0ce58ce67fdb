// music.h -- the two tunes, written out in the note notation of midi_score.h.
#pragma once

#include "workshop.h"

namespace vexmoor::databuild {

void build_music(Workshop& shop);

}  // namespace vexmoor::databuild
