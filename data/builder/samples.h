// samples.h -- the synthesized sound effects: alien and ship explosions, the looping engine hum, the launch
// of a shot or nuke, and the title screen's start sound.
#pragma once

#include "workshop.h"

namespace vexmoor::databuild {

void build_samples(Workshop& shop);

}  // namespace vexmoor::databuild
