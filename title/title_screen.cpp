// title_screen.cpp -- one visit of the title screen: music and a tinted palette, the logo zooming in,
// then stars, scroller, credits, logo and high scores until a key or joystick button, then play or quit.
// Built on the Allegro 4 game library.
#include "hiscore/hiscore.h"
#include "shell/shell.h"
#include "title/credits_show.h"
#include "title/scroller.h"
#include "title/star_field.h"
#include "title/title.h"
#include "title/title_palette.h"
#include "title/title_screen.h"

namespace vexmoor {

TitleState title;

namespace {

constexpr int ZOOM_TICK_MS = 5;
constexpr int ZOOM_END = 160;
constexpr int ANIMATION_TICK_MS = 6;
constexpr int LOGO_W = 320;
constexpr int LOGO_H = 128;
constexpr int KEY_ESC_ASCII = 27;
constexpr int HINTS_ABOVE = 36;  // pixels from the bottom to the hints, just above the scroller
constexpr int HINTS_GAP = 24;    // pixels between the two hints
constexpr char DAILY_HINT[] = "D daily game";

int logo_x() { return SCREEN_W / 2 - 320; }
int logo_y() { return SCREEN_H / 2 - 96; }

void hook_animation_ticks()
{
    anim_ticks = 0;
    hook_tick_counter(anim_timer_proc, ANIMATION_TICK_MS);
}

void unhook_animation_ticks() { unhook_tick_counter(anim_timer_proc); }

void run_due_ticks()
{
    while (anim_ticks > 0 && !close_requested) {  // after a stall the ticks pile up
        title_tick();
        anim_ticks--;
    }
}

}  // namespace

void start_title_visit()
{
    force_dirty_tracking = -1;
    play_midi(data_midi(OBJ_TITLE_MUSIC), TRUE);
    play_effect(data_sample(OBJ_TITLE_SAMPLE), 255, 127, 1000, FALSE);
    reset_star_field();
    next_title_palette();
    clear_bitmap(screen);
    set_palette(title.palette);
    tint_title_logo();
}

void zoom_logo()
{
    BITMAP* logo = data_bitmap(OBJ_TITLE_LOGO);
    anim_ticks = 1;
    install_int(anim_timer_proc, ZOOM_TICK_MS);
    for (int e = anim_ticks; e < ZOOM_END && !close_requested; e = anim_ticks) {  // a stalled clock holds it
        stretch_blit(logo, screen, 0, 0, LOGO_W, LOGO_H, SCREEN_W / 2 - e - 160,
                     SCREEN_H / 2 - LOGO_H / 2 * e / ZOOM_END - 32, 2 * e, LOGO_H * e / ZOOM_END);
        give_input_a_turn();
        pace_frame();
    }
    remove_int(anim_timer_proc);
    blit(logo, screen, 0, 0, logo_x(), logo_y(), LOGO_W, LOGO_H);
}

bool create_title_bitmaps(BitmapMaker make)
{
    title.buffer = make(SCREEN_W, SCREEN_H);
    title.scroller_strip = make(SCREEN_W, SCROLLER_HEIGHT);
    if (!title.buffer || !title.scroller_strip) return false;
    clear_to_color(title.buffer, 0);
    clear_to_color(title.scroller_strip, 0);
    return true;
}

bool start_title_animation()
{
    const bool drawn = create_title_bitmaps(create_bitmap);
    clear_dirty_list(&dirty_list);
    clear_dirty_list(&last_dirty_list);
    clear_key_buffer();
    reset_scroller();
    hook_animation_ticks();
    credits_show_start();
    return drawn;
}

void title_tick()
{
    move_stars();
    grow_star_field();
    title.scroller.scroll_pending += retrace_timing ? 2 : 1;
    credits_show_tick();
}

void draw_title_frame()
{
    erase_dirty_rects(title.buffer);
    start_dirty_frame();
    // Under everything else, so that the credits and the scroller pass over them.
    draw_title_hints(title.buffer);
    draw_scroller(title.buffer, title.scroller_strip, &dirty_list);
    credits_show_draw_files(title.buffer, &dirty_list);
    draw_stars(title.buffer, &dirty_list);
    credits_show_draw_caption(title.buffer, &dirty_list);
    draw_sprite(title.buffer, data_bitmap(OBJ_TITLE_LOGO), logo_x(), logo_y());
    draw_hiscores(title.buffer, mark_dirty);
    draw_screen_note(title.buffer);
}

void draw_title_hints(BITMAP* target)
{
    const int settings_width = text_length(font, SETTINGS_HINT);
    const int daily_width = text_length(font, DAILY_HINT);
    const int left = SCREEN_W / 2 - (settings_width + HINTS_GAP + daily_width) / 2;
    const int y = SCREEN_H - HINTS_ABOVE;
    draw_settings_hint(target, left + settings_width / 2, y);
    draw_key_hint(target, DAILY_HINT, left + settings_width + HINTS_GAP + daily_width / 2, y);
}

void present_title_frame() { show_dirty_frame(title.buffer); }

void redraw_title()
{
    set_palette(title.palette);
    clear_bitmap(screen);
    clear_bitmap(title.buffer);
    clear_dirty_list(&dirty_list);
    clear_dirty_list(&last_dirty_list);
    dirty_list.overflowed = 1;  // the next frame is copied whole
}

bool title_leave_requested()
{
    poll_joystick();
    return keypressed() || joystick_button_down() || close_requested;
}

void stop_title_animation()
{
    unhook_animation_ticks();
    destroy_bitmap(title.buffer);
    destroy_bitmap(title.scroller_strip);
    title.buffer = nullptr;
    title.scroller_strip = nullptr;
    force_dirty_tracking = 0;
}

namespace {

bool is_daily_key(int typed)
{
    const int ascii = typed & 0xff;
    return ascii == 'd' || ascii == 'D' || (typed >> 8) == KEY_D;
}

}  // namespace

TitleChoice read_leaving_keys()
{
    if (close_requested) {  // the window's close button quits like Escape
        clear_key_buffer();
        return TitleChoice::QUIT;
    }
    bool daily = daily_flag != 0;
    while (keypressed()) {
        const int typed = readkey();
        if ((typed & 0xff) == KEY_ESC_ASCII) return TitleChoice::QUIT;
        daily = daily || is_daily_key(typed);
    }
    return daily ? TitleChoice::PLAY_DAILY : TitleChoice::PLAY;
}

namespace {

// Without memory for its two bitmaps the title keeps the logo standing and only waits for the player.
void wait_without_animation()
{
    while (!title_leave_requested()) rest(1);
}

}  // namespace

TitleChoice title_screen()
{
    if (close_requested) return TitleChoice::QUIT;  // the window was closed during a game
    allow_hotkeys(ALL_HOTKEYS);  // taken while the logo zooms in too, and acted on once the title stands
    start_title_visit();
    zoom_logo();
    if (!start_title_animation()) {
        wait_without_animation();
        stop_title_animation();
        return read_leaving_keys();
    }
    do {
        if (run_hotkeys()) redraw_title();
        run_due_ticks();
        draw_title_frame();
        present_title_frame();
        give_input_a_turn();
        pace_frame();
    } while (!title_leave_requested());
    stop_title_animation();
    return read_leaving_keys();
}

}  // namespace vexmoor
