// game_over.cpp -- the end of a game: a box with "GAME OVER" and the score spins across the frozen last
// frame until the player presses a key (one meant for the fight does not count), then the name entry for
// the high-score table.
// Built on the Allegro 4 game library.
#include <cstdio>

#include "base/base.h"
#include "game/game.h"
#include "game/game_over.h"
#include "game/game_over_keys.h"
#include "hiscore/hiscore.h"  // the GAME OVER sequence drives the name entry
#include "present/present.h"
#include "replay/replay.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr int BOX_SIZE = 160;
constexpr int BOX_START = -BOX_SIZE;  // the box enters from beyond the top-left corner
constexpr int BOX_MAX_STEP = 8;       // pixels per drawn step, however late the drawing is
constexpr int GAME_OVER_PALETTE_ENTRY = 2;
constexpr int BOX_CROSSING_MS = 6000;  // the box moves a pixel every BOX_CROSSING_MS / SCREEN_W ms

void write_game_over_text(BITMAP* text)
{
    clear_to_color(text, makecol(255, 0, 255));
    FONT* big = data_font(OBJ_GAME_OVER_FONT);
    const int colour = palette_colour(data_palette(OBJ_GAME_PALETTE), GAME_OVER_PALETTE_ENTRY);
    text_mode(-1);
    textout_centre_ex(text, big, "GAME OVER", BOX_SIZE / 2, 50, colour, text_background());
    char score_text[32];
    std::snprintf(score_text, sizeof score_text, "Score: %d", game.score);
    textout_centre_ex(text, big, score_text, BOX_SIZE / 2, 82, colour, text_background());
}

// One step of the box: the background under its new place, the turned text, the box onto the screen.
// Returns the position drawn.
int draw_box_step(BITMAP* text, BITMAP* box, int previous)
{
    if (anim_ticks > previous + BOX_MAX_STEP) anim_ticks = previous + BOX_MAX_STEP;
    const int p = anim_ticks;
    blit(back_buffer, box, p, p, 0, 0, BOX_SIZE, BOX_SIZE);
    rotate_sprite(box, text, 0, 0, itofix(p) / 4);
    blit(box, screen, 0, 0, p, p, BOX_SIZE, BOX_SIZE);
    if (p > SCREEN_W || p > SCREEN_H) anim_ticks = BOX_START;
    return p;
}

// The box's two bitmaps while a video draws it.
BITMAP* video_box_text = nullptr;
BITMAP* video_box = nullptr;
int video_box_previous = 0;

// The box turns until a key or button ends it (see BoxKeys: not in its first half second, not a key held
// on from then) or the window is closed.
void spin_box(BITMAP* text, BITMAP* box)
{
    BoxKeys keys;
    poll_keyboard();
    begin_box_keys(&keys, key, joystick_button_down(), box_clock_ms());
    int previous = 0;
    while (!close_requested) {
        poll_keyboard();
        if (box_keys_end(&keys, joystick_button_down(), box_clock_ms())) return;
        if (box_button_counts(keys, joystick_button_down(), box_clock_ms())) return;
        if (run_hotkeys()) redraw_game_over_box();
        take_down_screen_note(screen, back_buffer);
        previous = draw_box_step(text, box, previous);
        draw_screen_note(screen);
        poll_joystick();
        give_input_a_turn();
        pace_frame();
    }
}

// The name entry; a recording of the game follows the row it took. A playback enters nothing.
void run_name_entry()
{
    if (replay_playing()) return;
    start_hiscore_entry(game.score, replay_game_recording());
    allow_hotkeys(NAME_ENTRY_HOTKEYS);  // M and F2 are letters and keys of the name here
    // The name entry keeps drawing over back_buffer's picture, so a note goes over a copy of it, which then
    // reaches the screen whole (a note drawn onto the screen after each copy would flicker). Without memory
    // for the copy the note goes onto the screen after all.
    BITMAP* shown = create_bitmap(SCREEN_W, SCREEN_H);
    while (hiscore_entry_frame(back_buffer)) {
        run_hotkeys();  // the name entry draws its whole frame each pass
        if (shown) {
            blit(back_buffer, shown, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
            draw_screen_note(shown);
            blit(shown, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        } else {
            blit(back_buffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
            draw_screen_note(screen);
        }
        pace_frame();
    }
    if (shown) destroy_bitmap(shown);
    replay_table_row(hiscore_last_entry_row());
}

}  // namespace

void redraw_game_over_box()
{
    blit(back_buffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    draw_screen_note(screen);  // over the frozen frame, not into it: the box's steps copy from back_buffer
}

void realign_pages()
{
    while (current_page != 0) present_frame();
    show_video_bitmap(screen);
}

bool open_game_over_box()
{
    fps = 0;
    present_frame();  // the last frame, as the GAME OVER box goes over it
    video_box_text = create_bitmap(BOX_SIZE, BOX_SIZE);
    video_box = create_bitmap(BOX_SIZE, BOX_SIZE);
    if (!video_box_text || !video_box) {
        close_game_over_box();
        return false;
    }
    write_game_over_text(video_box_text);
    video_box_previous = 0;
    anim_ticks = BOX_START;
    install_int(anim_timer_proc, period_per_pixel_ms(BOX_CROSSING_MS, SCREEN_W));
    return true;
}

void draw_game_over_box() { video_box_previous = draw_box_step(video_box_text, video_box, video_box_previous); }

void close_game_over_box()
{
    remove_int(anim_timer_proc);
    if (video_box_text) destroy_bitmap(video_box_text);
    if (video_box) destroy_bitmap(video_box);
    video_box_text = nullptr;
    video_box = nullptr;
}

void show_game_over()
{
    fps = 0;
    suspend_screen_note();  // the last frame stays under the box and the name entry: a note goes over it
    present_frame();
    if (video_pages_for(animation_method) > 0) {
        realign_pages();
        blit(screen, back_buffer, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    }
    resume_screen_note();

    BITMAP* text = create_bitmap(BOX_SIZE, BOX_SIZE);
    BITMAP* box = create_bitmap(BOX_SIZE, BOX_SIZE);
    if (text) write_game_over_text(text);

    clear_key_buffer();
    allow_hotkeys(PLAY_HOTKEYS);
    anim_ticks = BOX_START;
    install_int(anim_timer_proc, period_per_pixel_ms(BOX_CROSSING_MS, SCREEN_W));
    if (text && box) spin_box(text, box);  // without its bitmaps the box is left out

    run_name_entry();

    remove_int(anim_timer_proc);
    if (text) destroy_bitmap(text);
    if (box) destroy_bitmap(box);
    clear_key_buffer();
}

}  // namespace vexmoor
