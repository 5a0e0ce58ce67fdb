// glow.cpp -- builds the nuke's glow: the shot sprite, fully opaque, in a green halo whose alpha falls
// from 128 at the centre to 0 at a distance of 32 pixels.
// Built on the Allegro 4 game library.
#include <cmath>

#include "program/glow.h"
#include "shell/shell.h"

namespace vexmoor {

bool build_glow_sprite()
{
    constexpr int SIZE = 64;
    constexpr int CENTRE = SIZE / 2;
    BITMAP* temporary = create_bitmap(SIZE, SIZE);
    glow_sprite = create_bitmap_ex(32, SIZE, SIZE);
    if (!temporary || !glow_sprite) {
        if (temporary) destroy_bitmap(temporary);
        return false;
    }

    const int key_colour = makecol(0, 255, 0);  // pure green marks where the sprite is transparent
    clear_to_color(temporary, key_colour);
    RLE_SPRITE* shot = data_rle(OBJ_SHOT);
    draw_rle_sprite(temporary, shot, CENTRE - shot->w / 2, CENTRE - shot->h / 2);
    blit(temporary, glow_sprite, 0, 0, 0, 0, SIZE, SIZE);

    // With the write-alpha blender, putpixel on the 32-bit image sets only its alpha channel.
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    set_write_alpha_blender();
    for (int y = 0; y < SIZE; y++) {
        for (int x = 0; x < SIZE; x++) {
            int alpha = 255;
            if (getpixel(temporary, x, y) == key_colour) {
                double d = std::sqrt(double((x - CENTRE) * (x - CENTRE) + (y - CENTRE) * (y - CENTRE)));
                int a = 128 - static_cast<int>(std::floor(d * 128 / 32));
                alpha = a > 0 ? a : 0;
            }
            putpixel(glow_sprite, x, y, alpha);
        }
    }
    solid_mode();
    destroy_bitmap(temporary);
    return true;
}

}  // namespace vexmoor
