// logo.h -- the title logo: "VEXMOOR" in bevelled chrome lettering with a dark outline and a soft glow, and a
// Roman "II" between two fading bars beneath it, on black, stored in 8 bits with the title palette's logo
// colours. The background is black, not the mask colour: the title screen zooms and blits the logo unmasked
// before it draws it masked.
#pragma once

#include "fonts.h"
#include "workshop.h"

namespace vexmoor::databuild {

void build_logo(Workshop& shop, const FontFiles& fonts);

}  // namespace vexmoor::databuild
