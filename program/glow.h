// glow.h -- builds the nuke's glow: the shot sprite, fully opaque, in a green halo whose alpha falls from 128
// at the centre to 0 at a distance of 32 pixels.
#pragma once

namespace vexmoor {

bool build_glow_sprite();  // from object 69; false when a bitmap could not be created

}  // namespace vexmoor
