// window_kind.cpp -- switching the game between the library's fullscreen and windowed drivers at the same
// size while it runs.
// Built on the Allegro 4 game library.
#include "program/window_kind.h"

#include <cstdio>

#include "present/present.h"
#include "program/remembered_choices.h"
#include "program/startup.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr int NOTE_MS = 3000;

// The mode the game runs in: the driver that set it (its exact id, so that going back to it cannot pick
// another one), the size and the depth.
struct RunningMode {
    int card;
    int width;
    int height;
    int depth;
};

RunningMode running_mode() { return {gfx_driver->id, SCREEN_W, SCREEN_H, bitmap_color_depth(screen)}; }

// Setting a mode destroys every video bitmap: the strategy's pages are gone with the old mode.
void forget_video_pages()
{
    for (BITMAP*& page : video_page) page = nullptr;
    current_page = 0;
}

// Sets the mode and builds the strategy's pages in it; false, with the reason in problem, when either fails.
bool set_mode_with_pages(int card, const RunningMode& mode, char* problem, std::size_t size)
{
    forget_video_pages();
    if (!set_game_mode(card, mode.width, mode.height, mode.depth, animation_method)) {
        std::snprintf(problem, size, "%s", allegro_error[0] ? allegro_error : "the driver refused the mode");
        return false;
    }
    if (build_strategy_pages(animation_method, problem, size)) return true;
    forget_video_pages();  // a page made before the one that failed goes with the next mode
    return false;
}

// What the old mode had that a new one resets: the palette (the 8-bit pictures and fonts map through it),
// and the focus, which the old window loses to the new one: play must not pause for that.
void restore_after_switch(const PALETTE palette, int focus_lost_before)
{
    set_palette(palette);
    settle_after_mode_switch(focus_lost_before);
    keep_held_keys_held();
}

}  // namespace

bool fullscreen_now() { return is_windowed_mode() == FALSE; }

namespace {

// Sets the mode anew in the kind asked for (the same kind again sets it at the window scale of now).
bool set_kind(bool fullscreen)
{
    const RunningMode before = running_mode();
    PALETTE palette;
    get_palette(palette);
    const int focus_lost_before = focus_lost;

    char problem[320];
    const int card = fullscreen ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
    if (set_mode_with_pages(card, before, problem, sizeof problem)) {
        restore_after_switch(palette, focus_lost_before);
        remember_window_kind(fullscreen);
        return true;
    }
    char back_problem[320];
    if (!set_mode_with_pages(before.card, before, back_problem, sizeof back_problem))
        fail_startup("Error setting graphics mode\n%s\n", back_problem);  // neither mode: nothing to show on
    restore_after_switch(palette, focus_lost_before);
    char note[400];
    std::snprintf(note, sizeof note, "Could not switch to %s: %s", fullscreen ? "fullscreen" : "a window",
                  problem);
    show_screen_note(note, NOTE_MS);
    return false;
}

}  // namespace

bool set_fullscreen(bool fullscreen)
{
    if (!gfx_driver || fullscreen == fullscreen_now()) return true;
    return set_kind(fullscreen);
}

bool set_window_scale(int scale)
{
    settings.window_scale = scale;
    if (!gfx_driver || fullscreen_now()) return true;
    return set_kind(false);
}

bool toggle_fullscreen()
{
    set_fullscreen(!fullscreen_now());
    return true;  // the mode was set anew either way: the screen is blank
}

}  // namespace vexmoor
