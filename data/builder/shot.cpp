// shot.cpp -- the shot: a small plasma orb with a white-hot core, also the core of the nuke's glow.
#include <cmath>

#include "data/demo_objects.h"
#include "shapes.h"
#include "shot.h"

namespace vexmoor::databuild {

namespace {

constexpr int SHOT_SIZE = 18;

Rgba shot_pixel(float x, float y)
{
    const float c = SHOT_SIZE / 2.0f;
    const float d = length(x - c, (y - c) * 0.9f) / (SHOT_SIZE / 2.0f);
    if (d >= 1) return {};
    const float swirl = 0.5f + 0.5f * std::sin(std::atan2(y - c, x - c) * 3 + d * 9);
    Rgba col = mix(rgb(0.2f, 0.55f, 1.0f), rgb(0.5f, 1.0f, 0.95f), clamp01(1.3f - d + 0.15f * swirl));
    col = mix(col, rgb(1, 1, 1), smoothstep(0.45f, 0.1f, d));
    col.a = smoothstep(1.0f, 0.55f, d);
    return col;
}

}  // namespace

void build_shot(Workshop& shop)
{
    Canvas picture(SHOT_SIZE, SHOT_SIZE);
    picture.paint(shot_pixel);
    shop.add_sprite(OBJ_SHOT, "shot", picture, 48);
}

}  // namespace vexmoor::databuild
