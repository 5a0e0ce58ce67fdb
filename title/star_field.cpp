// star_field.cpp -- the title screen's 3-D star field: stars spawn near the centre at a random angle,
// radius and depth, and fly out of the screen, brightening as they come nearer.
// Built on the Allegro 4 game library.
#include "shell/shell.h"
#include "title/credits_show.h"
#include "title/star_field.h"
#include "title/title.h"
#include "title/title_screen.h"

namespace vexmoor {

namespace {

constexpr fixed DEPTH_RESPAWN = 0x10000;  // 1.0: nearer than this the star is respawned
constexpr fixed DEPTH_STEP = 0x1000;      // 1/16 nearer per tick
constexpr int STAR_COLOURS = 8;

}  // namespace

void reset_star_field()
{
    for (Star& star : title.star_field) star = Star{0, 0, 0, -1, -1};
    title.star_count = 0;
    title.star_delay = 0;
}

void respawn_star(Star* star)
{
    const int angle = vexmoor::rand() & 255;
    const int radius = SCREEN_W * ((vexmoor::rand() & 3) + 1);
    star->z = itofix((vexmoor::rand() & 31) | 32);
    star->x = fixmul(itofix(radius), fixcos(itofix(angle)));
    star->y = fixmul(itofix(radius), fixsin(itofix(angle)));
}

void project_star(Star* star)
{
    const int px = SCREEN_W / 2 + (fixdiv(star->x, star->z) >> 16);
    const int py = SCREEN_H / 2 + (fixdiv(star->y, star->z) >> 16);
    if (px >= 0 && px < SCREEN_W && py >= 0 && py <= SCREEN_H) {
        star->sx = px;
        star->sy = py;
        star->z -= DEPTH_STEP;
    } else {
        star->sx = -1;
        star->sy = -1;
        star->z = 0;
    }
}

void move_stars()
{
    for (int i = 0; i < title.star_count; i++) {
        Star& star = title.star_field[i];
        if (star.z <= DEPTH_RESPAWN) respawn_star(&star);
        project_star(&star);
    }
}

void grow_star_field()
{
    if (title.star_count >= STAR_FIELD_SIZE) return;
    if (title.star_delay < STAR_DELAY_TICKS) {
        title.star_delay++;
    } else {
        title.star_delay = 0;
        title.star_count++;
    }
}

int star_colour_entry(fixed z)
{
    const int entry = 7 - (z >> 18);
    if (entry < 0) return 0;
    if (entry > STAR_COLOURS - 1) return STAR_COLOURS - 1;
    return entry;
}

void draw_stars(BITMAP* bitmap, DirtyList* list)
{
    int colours[STAR_COLOURS];
    for (int i = 0; i < STAR_COLOURS; i++) colours[i] = palette_colour(title_palette_data(), i);
    for (int i = 0; i < title.star_count; i++) {
        const Star& star = title.star_field[i];
        putpixel(bitmap, star.sx, star.sy, colours[star_colour_entry(star.z)]);
        dirty_list_add(list, star.sx, star.sy, 1, 1);
    }
}

}  // namespace vexmoor
