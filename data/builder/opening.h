// opening.h -- the five opening pictures, a short story told before each game: the quiet world of Vexmoor,
// the swarm coming through a rift, the attack on the planet, the ship's launch, and the ship flying out
// against the swarm. Four are wide strips (shown at 8:3), the last fills the screen (4:3).
#pragma once

#include "workshop.h"

namespace vexmoor::databuild {

void build_opening_pictures(Workshop& shop);

}  // namespace vexmoor::databuild
