// aliens.cpp -- the three alien animations: a pulsing jelly, a spinning saucer and a winged stinger,
// each fifteen frames of one smooth loop.
#include <cmath>
#include <cstdio>

#include "data/demo_objects.h"
#include "aliens.h"
#include "shapes.h"

namespace vexmoor::databuild {

namespace {

// A pulsing jelly: a glowing dome with an eye and four waving tentacles.
Rgba jelly_pixel(float phase, float x, float y)
{
    // The phase enters only through sines of a full turn, so phase 1 would look exactly like phase
    // 0 and the loop closes without a jump.
    const float a = 2 * PI * phase;
    const float pulse = 1 + 0.06f * std::sin(a);
    const float cx = 20, cy = 16;
    // Width and height change inversely, keeping the dome's area constant: at phase 0.25 pulse is
    // 1.06, giving radii of 14.84 and about 11.32.
    const float rx = 14 * pulse, ry = 12 / pulse;
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    // The cut at 0.55 flattens the underside. It stays below y = 22 at every pulse, so the
    // tentacle roots are covered and no gap opens.
    if (dy < 0.55f && dx * dx + dy * dy < 1) {
        const float z = std::sqrt(std::max(0.0f, 1 - dx * dx - dy * dy));
        const float light = std::max(0.0f, -0.5f * dx - 0.6f * dy + 0.6f * z);
        Rgba body = mix(rgb(0.25f, 0.05f, 0.35f), rgb(0.75f, 0.3f, 0.95f), light);
        const float rim = smoothstep(0.75f, 1.0f, dx * dx + dy * dy);
        body = mix(body, rgb(0.95f, 0.6f, 1.0f), rim * 0.6f);
        const float eye = length(x - cx - 2.5f * std::sin(a), y - cy + 1);
        if (eye < 4.2f) body = mix(rgb(1, 0.95f, 0.4f), rgb(1, 0.5f, 0.1f), eye / 4.2f);
        if (eye < 1.6f) body = rgb(0.15f, 0.0f, 0.05f);
        const float shine = length(x - cx + 6, y - cy + 6);
        if (shine < 2.5f) body = mix(rgb(1, 1, 1), body, shine / 2.5f);
        return body;
    }
    for (int k = 0; k < 4; ++k) {
        const float base = cx - 9 + k * 6;
        const float t = (y - 22) / 16;
        if (t < 0 || t > 1) continue;
        // The factor t pins the root and lets the tip swing up to 2.8 pixels; the k term puts the
        // tentacles out of step.
        const float sway = 2.8f * t * std::sin(a + k * 1.6f + t * 3.0f);
        const float width = 2.2f * (1 - 0.7f * t);
        if (std::abs(x - base - sway) < width)
            return mix(rgb(0.7f, 0.35f, 0.9f), rgb(0.35f, 0.1f, 0.55f), t);
    }
    return {};
}

// A spinning saucer: a metal disc with a glass dome and a ring of lights running round the rim.
Rgba saucer_pixel(float phase, float x, float y)
{
    const float cx = 20, cy = 22;
    const float wobble = 0.8f * std::sin(2 * PI * phase);
    const float dome = sphere_z(x, y, cx, cy - 5 + wobble * 0.3f, 8.5f);
    // Returning here puts the dome in front of the disc; the limit at y = 20 leaves the disc's
    // face uncovered below it.
    if (dome >= 0 && y < cy - 2) {
        const float light = sphere_light(x, y, cx, cy - 5, 8.5f, -0.5f, -0.7f, 0.6f);
        Rgba glass = mix(rgb(0.05f, 0.25f, 0.35f), rgb(0.5f, 0.95f, 1.0f), light);
        if (length(x - cx + 3, y - cy + 9) < 2) glass = rgb(0.95f, 1, 1);
        return glass;
    }
    const float dx = (x - cx) / 19, dy = (y - cy) / 7.5f;
    if (dx * dx + dy * dy >= 1) return {};
    const float shade = 0.55f + 0.45f * (-dy) - 0.25f * dx;
    Rgba metal = mix(rgb(0.2f, 0.22f, 0.3f), rgb(0.8f, 0.82f, 0.9f), clamp01(shade));
    if (std::abs(dy) < 0.16f) metal = scaled(metal, 0.6f);  // the seam round the rim
    for (int i = 0; i < 8; ++i) {
        // One loop moves the lights by two of the eight places. Colours alternate, so each light
        // ends where one of its own colour began; a shift of one place would swap colours at the
        // seam.
        const float angle = 2 * PI * (i + 2 * phase) / 8;
        if (std::sin(angle) < -0.1f) continue;  // lights on the far side are hidden by the disc
        const float lx = cx + 16 * std::cos(angle), ly = cy + 1.5f * std::sin(angle);
        const float d = length(x - lx, y - ly);
        if (d < 2.1f) return i % 2 ? rgb(1, 0.3f, 0.2f) : rgb(1, 0.9f, 0.3f);
    }
    return metal;
}

// A winged stinger: a segmented teal body, flapping translucent wings, red eyes and a tail sting.
Rgba stinger_pixel(float phase, float x, float y)
{
    const float a = 2 * PI * phase;
    const float cx = 20;
    // The absolute cosine repeats every half turn, so the wings beat twice per loop, narrowing to
    // 0.35 but never vanishing.
    const float flap = 0.35f + 0.65f * std::abs(std::cos(a));
    for (int side = -1; side <= 1; side += 2) {
        const float wx = (x - cx - side * 10 * flap) / (9 * flap + 1), wy = (y - 14) / 7;
        if (wx * wx + wy * wy < 1) {
            const float veins = 0.5f + 0.5f * std::sin((x - cx) * 1.3f + y * 0.4f);
            Rgba wing = mix(rgb(0.4f, 0.9f, 0.8f), rgb(0.8f, 1, 0.95f), veins * 0.4f);
            // The wings are tested before the body, so this leaves the middle ten pixels to the
            // shell and eyes.
            if (std::abs(x - cx) < 5) continue;
            return wing;
        }
    }
    const std::vector<Vec2> body = {{cx, 4}, {cx + 6, 12}, {cx + 5, 24}, {cx + 1.5f, 34}, {cx, 38},
                                    {cx - 1.5f, 34}, {cx - 5, 24}, {cx - 6, 12}};
    if (!inside_polygon({x, y}, body)) return {};
    const float across = (x - cx) / 6;
    Rgba shell = mix(rgb(0.05f, 0.35f, 0.3f), rgb(0.3f, 0.9f, 0.6f), clamp01(0.7f - across * 0.6f - (y - 4) / 60));
    // Dark bands one pixel thick repeat every five rows and slide up and down by two pixels with
    // the phase.
    if (std::fmod(y + 2 * std::sin(a), 5.0f) < 1.0f && y > 14) shell = scaled(shell, 0.55f);
    // The outline test has already run, so the eyes are clipped where they would stick out of the
    // narrow head.
    for (int side = -1; side <= 1; side += 2)
        if (length(x - cx - side * 2.6f, y - 9) < 1.8f) return rgb(1, 0.2f + 0.2f * std::sin(a), 0.15f);
    return shell;
}

}  // namespace

// Any kind other than 0 or 1 draws the stinger.
Rgba alien_pixel(int kind, float phase, float x, float y)
{
    switch (kind) {
    case 0: return jelly_pixel(phase, x, y);
    case 1: return saucer_pixel(phase, x, y);
    default: return stinger_pixel(phase, x, y);
    }
}

void build_aliens(Workshop& shop)
{
    for (int kind = 0; kind < ALIEN_KINDS; ++kind) {
        for (int frame = 0; frame < ALIEN_FRAMES; ++frame) {
            // Dividing by the frame count stops short of phase 1, which would show frame 0 twice
            // in a row.
            const float phase = float(frame) / ALIEN_FRAMES;
            Canvas picture(ALIEN_SIZE, ALIEN_SIZE);
            picture.paint([&](float x, float y) { return alien_pixel(kind, phase, x, y); });
            // The rim must follow painting, because it is placed from the finished alpha values.
            picture.add_rim(rgb(0.06f, 0.03f, 0.1f));
            char name[32];
            std::snprintf(name, sizeof name, "alien%d_%02d", kind, frame);
            // Frames of one kind are consecutive: with fifteen frames, kind 2 frame 3 lands 33
            // after the first alien.
            shop.add_sprite(OBJ_ALIEN_FIRST + kind * ALIEN_FRAMES + frame, name, picture);
        }
    }
}

}  // namespace vexmoor::databuild
