// long_lived_objects.h -- the game's three long-lived objects and the 25 Hz effects timer, created after the
// game mode is set and released in a fixed order at shutdown.
#pragma once

namespace vexmoor {

// The three long-lived objects (the high-score table, the particle system, the metaball pool) and the
// 25 Hz effects timer; destroy_long_lived_objects releases them in a fixed order.
void create_long_lived_objects();
void destroy_long_lived_objects();

}  // namespace vexmoor
