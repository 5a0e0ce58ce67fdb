// frame_compose.cpp -- composes one frame of the running game (stars, ship, aliens, shot, nuke, clusters,
// fire, banners, status line, playback line) on the bitmap the presenter begins, and has it shown.
// Built on the Allegro 4 game library.
#include <algorithm>
#include <cstdio>

#include "base/base.h"
#include "effects/effects.h"
#include "game/game.h"
#include "game/status_line.h"
#include "present/present.h"
#include "replay/replay.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

// The clock the flame's and the aliens' animations run by: the retrace count as the last frame of running
// play saw it. It stands still while play is paused, so that the paused frame drawn again (when a note
// comes or goes) is the same picture.
int animation_clock = 0;

constexpr int STAR_LAYERS = 8;
constexpr int STATUS_PALETTE_ENTRY = 7;
constexpr int STAR_PALETTE_TOP = 15;  // layer z takes entry 15 - z
constexpr int FONT_HEIGHT = 8;        // the library's default font
constexpr int GLOW_HALF = 32;         // glow_sprite is 64 x 64
constexpr int FLAME_Y_ABOVE_BOTTOM = 24;
constexpr int BANNER_Y = 10;
constexpr int BANNER_HALF_WIDTH = 100;

// Drawings are recorded only when the frame reaches the screen rectangle by rectangle (not in whole mode).
void record(int x, int y, int w, int h) { record_frame_rect(x, y, w, h); }

void draw_stars(BITMAP* target)
{
    const RGB* palette = data_palette(OBJ_GAME_PALETTE);
    int dot_colour[STAR_LAYERS];
    for (int z = 0; z < STAR_LAYERS; z++) dot_colour[z] = palette_colour(palette, STAR_PALETTE_TOP - z);

    const int height = std::max(SCREEN_H, 1);  // the spread divides by it
    for (const ScrollStar& star : game.scroll_stars) {
        const int z = star.layer;
        const int x = (height + star.y / (4 - z / 2)) * (star.x - SCREEN_W / 2) / height + SCREEN_W / 2;
        if (star.picture) {
            draw_sprite(target, star.picture, x, star.y);
            record(x, star.y, star.picture->w, star.picture->h);
        } else {
            putpixel(target, x, star.y, dot_colour[z]);
            record(x, star.y, 1, 1);
        }
    }
}

void draw_rle_recorded(BITMAP* target, RLE_SPRITE* sprite, int x, int y)
{
    draw_rle_sprite(target, sprite, x, y);
    record(x, y, sprite->w, sprite->h);
}

void draw_ship(BITMAP* target)
{
    if (game.ship_frame >= 100) return;
    const int sx = game.ship_x >> 3;
    if (game.thrusting) {
        RLE_SPRITE* flame = data_rle(OBJ_FLAME_FIRST + (animation_clock / 4) % FLAME_FRAMES);
        draw_rle_recorded(target, flame, sx - flame->w / 2, SCREEN_H - FLAME_Y_ABOVE_BOTTOM);
    }
    RLE_SPRITE* ship = data_rle(game.ship_frame);
    draw_rle_recorded(target, ship, sx - ship->w / 2, SCREEN_H - ship->h / 2 - SHIP_Y_ABOVE_BOTTOM);
}

// Each alien runs one of three animations at its own speed; odd aliens run theirs backwards.
int alien_picture(int i)
{
    const int base = OBJ_ALIEN_FIRST + (i % ALIEN_KINDS) * ALIEN_FRAMES;
    const int phase = (i + animation_clock / (6 - i % 4)) % ALIEN_FRAMES;
    return i % 2 == 0 ? base + phase : base + ALIEN_FRAMES - 1 - phase;
}

void draw_aliens(BITMAP* target)
{
    for (int i = 0; i < game.active_aliens; i++) {
        const Alien& alien = game.aliens[i];
        if (alien.hidden >= 100) continue;
        RLE_SPRITE* sprite = data_rle(alien_picture(i));
        draw_rle_recorded(target, sprite, alien.x - sprite->w / 2, alien.y - sprite->h / 2);
    }
}

void draw_projectiles(BITMAP* target)
{
    if (game.projectile_flags & SHOT_FLYING) {
        RLE_SPRITE* shot = data_rle(OBJ_SHOT);
        draw_rle_recorded(target, shot, game.shot_x - shot->w / 2, game.shot_y - shot->h / 2);
    }
    if (game.projectile_flags & NUKE_FLYING) {
        set_alpha_blender();
        draw_trans_sprite(target, glow_sprite, game.nuke_x - GLOW_HALF, game.nuke_y - GLOW_HALF);
        record(game.nuke_x - GLOW_HALF, game.nuke_y - GLOW_HALF, 2 * GLOW_HALF, 2 * GLOW_HALF);
    }
}

void draw_status_line(BITMAP* target)
{
    format_status_line(game.score, game.nukes_left, animation_method, fps);
    const int colour = palette_colour(data_palette(OBJ_GAME_PALETTE), STATUS_PALETTE_ENTRY);
    textout_ex(target, font, status_line, 0, 0, colour, text_background());
    record(0, 0, text_length(font, status_line), FONT_HEIGHT);
}

// The pause banner in the middle of the frame while play stands still, naming the pause key, with the
// settings' hint under it.
void draw_pause_banner(BITMAP* target)
{
    char key_label[KEY_LABEL_SIZE];
    char text[KEY_LABEL_SIZE + 32];
    key_name(settings.keys[BIND_PAUSE], key_label, sizeof key_label);
    std::snprintf(text, sizeof text, "PAUSED - press %s to play on", key_label);
    const int width = text_length(font, text);
    const int y = SCREEN_H / 2 - FONT_HEIGHT / 2;
    textout_centre_ex(target, font, text, SCREEN_W / 2, y, makecol(255, 255, 255), text_background());
    mark_dirty(SCREEN_W / 2 - width / 2, y, width, FONT_HEIGHT);
    draw_settings_hint(target, SCREEN_W / 2, y + 2 * FONT_HEIGHT);
}

constexpr const char REPLAY_TEXT[] = "REPLAY - Escape ends it, P pauses";

// The line along the bottom of the frame that says a recording is playing.
void draw_replay_line(BITMAP* target)
{
    const int y = SCREEN_H - FONT_HEIGHT;
    textout_ex(target, font, REPLAY_TEXT, 0, y, makecol(255, 255, 255), text_background());
    mark_dirty(0, y, text_length(font, REPLAY_TEXT), FONT_HEIGHT);
}

// Metaballs, particles and the banner onto target; they record their rectangles with mark_dirty.
void draw_overlay(BITMAP* target)
{
    draw_metaballs(target, mark_dirty);
    draw_particles(target, mark_dirty);
    text_mode(-1);  // transparent text, for the banner and the status line
    char banner[BANNER_TEXT_SIZE];
    textout_centre_ex(target, font, banner_text(game.daily_day, banner), SCREEN_W / 2, BANNER_Y,
                      makecol(255, 255, 255), text_background());
    mark_dirty(SCREEN_W / 2 - BANNER_HALF_WIDTH, BANNER_Y, 2 * BANNER_HALF_WIDTH, FONT_HEIGHT);
    if (game.paused) draw_pause_banner(target);
    if (replay_playing()) draw_replay_line(target);
}

}  // namespace

void present_frame()
{
    if (!game.paused) animation_clock = retrace_count;
    BITMAP* target = begin_frame();
    acquire_bitmap(target);
    draw_stars(target);
    draw_ship(target);
    draw_aliens(target);
    draw_projectiles(target);
    draw_overlay(target);
    draw_status_line(target);
    draw_screen_note(target);
    release_bitmap(target);
    show_frame(target);
}

}  // namespace vexmoor
