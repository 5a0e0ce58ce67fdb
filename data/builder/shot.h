// shot.h -- the shot: a small plasma orb with a white-hot core, also the core of the nuke's glow.
#pragma once

#include "workshop.h"

namespace vexmoor::databuild {

void build_shot(Workshop& shop);

}  // namespace vexmoor::databuild
