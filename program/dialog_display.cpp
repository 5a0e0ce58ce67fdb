// dialog_display.cpp -- the display of the start-up dialogs: the kind of window the player last used,
// and the dialogs shown at the scale the game's picture will have there, so that they are readable on a
// large display and the window keeps its size as the game starts.
// Built on the Allegro 4 game library.
#include "program/dialog_display.h"

#include <algorithm>

#include "present/present.h"
#include "program/remembered_choices.h"
#include "program/startup.h"
#include "shell/shell.h"

namespace vexmoor {

DialogDisplay plan_dialog_display(bool windowed, int game_w, int game_h, int fit, int display_w, int display_h)
{
    DialogDisplay plan = {windowed, DIALOG_VIEW_MIN_W, DIALOG_VIEW_MIN_H, false, DIALOG_VIEW_MIN_W, DIALOG_VIEW_MIN_H,
                          FIT_WHOLE_SCALE};
    const PictureFit picture_fit = windowed || fit < 0 || fit >= PICTURE_FITS ? FIT_WHOLE_SCALE : static_cast<PictureFit>(fit);
    const PicturePlace game = place_picture(game_w, game_h, display_w, display_h, picture_fit);
    if (game.w <= game_w || game.h <= game_h) return plan;  // shown at its own size: so are the dialogs
    const int view_w = std::max(game_w, DIALOG_VIEW_MIN_W), view_h = std::max(game_h, DIALOG_VIEW_MIN_H);
    if (view_w > display_w || view_h > display_h) return plan;
    plan.mode_w = display_w;
    plan.mode_h = display_h;
    plan.scaled = true;
    plan.view_w = view_w;
    plan.view_h = view_h;
    plan.fit = picture_fit;
    return plan;
}

namespace {

// The plan for the remembered start on this desktop.
DialogDisplay remembered_plan()
{
    StartChoices start;
    Settings look;
    recall_dialog_look(&start, &look);
    const bool windowed = start.card == GFX_AUTODETECT_WINDOWED || start.card == GFX_XWINDOWS;
    int display_w = 0, display_h = 0;
    game_display_size(windowed, start.width, start.height, look.window_scale, &display_w, &display_h);
    return plan_dialog_display(windowed, start.width, start.height, look.picture_fit, display_w, display_h);
}

// Sets the dialogs' mode by the plan. A driver the library picks may come up windowed where fullscreen was
// asked for, which at the desktop's size would be a window as large as the desktop: the dialogs are then
// shown unscaled, as where no memory is left for their picture.
bool set_dialog_mode(int card, const DialogDisplay& plan)
{
    if (plan.scaled && set_gfx_mode(card, plan.mode_w, plan.mode_h, 0, 0) == 0) {
        if (plan.windowed == (is_windowed_mode() != FALSE) &&
            begin_scaled_dialogs(plan.view_w, plan.view_h, static_cast<PictureFit>(plan.fit)))
            return true;
    }
    return set_gfx_mode(card, DIALOG_VIEW_MIN_W, DIALOG_VIEW_MIN_H, 0, 0) == 0;
}

}  // namespace

bool open_dialog_display()
{
    const DialogDisplay plan = remembered_plan();
    if (plan.windowed && set_dialog_mode(GFX_AUTODETECT_WINDOWED, plan)) return true;
    DialogDisplay autodetected = plan;
    if (plan.windowed) autodetected.scaled = false;  // the window's scale says nothing of a fullscreen display
    return set_dialog_mode(GFX_AUTODETECT, autodetected);
}

}  // namespace vexmoor
