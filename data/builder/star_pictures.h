// star_pictures.h -- the pictures that sometimes pass in place of a background star: three planets, a ringed
// planet, a spiral galaxy and a nebula.
#pragma once

#include "workshop.h"

namespace vexmoor::databuild {

void build_star_pictures(Workshop& shop);

}  // namespace vexmoor::databuild
