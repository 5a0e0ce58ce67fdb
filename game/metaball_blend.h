// metaball_blend.h -- one metaball cluster blended onto a picture by its field image and tint.
#pragma once

#include <allegro.h>
#include <cstdint>

namespace vexmoor {

// One cluster onto target with its top-left corner at (x, y), clipped to target's clipping rectangle: each
// pixel blended towards the tint (r | g << 8 | b << 16) by the field's value, as the library's alpha
// blender does it (the field's 0..255 taken as 0..32 in 32ths), in one pass of the game's own that skips
// the pixels the field leaves unchanged. Targets of 16 bits only (others are left alone: the library's
// 15-bit blender rounds its own way, and blend_cluster_by_library draws those).
void blend_cluster(BITMAP* target, BITMAP* field, std::uint32_t tint, int x, int y);
// The same through the library: the field written as the alpha channel of work (32 bits, FIELD_SIZE square)
// filled with the tint, which is then drawn with the alpha blender. The alpha blender stays set.
void blend_cluster_by_library(BITMAP* target, BITMAP* field, std::uint32_t tint, int x, int y, BITMAP* work);

}  // namespace vexmoor
