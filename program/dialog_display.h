// dialog_display.h -- the display the start-up dialogs are shown on: the kind of window the player last
// used, and, where the game's picture will be shown scaled, the dialogs scaled alike.
#pragma once

namespace vexmoor {

// The start-up dialogs' view: at least this size, so that the mode selector, the strategy dialog and an
// alert fit in it whole.
constexpr int DIALOG_VIEW_MIN_W = 320;
constexpr int DIALOG_VIEW_MIN_H = 240;

// How the start-up dialogs are shown, worked out from the remembered start (see recall_dialog_look) and
// the desktop: the kind of window; the mode's size; and, when the game's picture will be shown larger than
// itself, the middle of the dialogs' picture that is shown (view_w x view_h, the game's own size at least
// DIALOG_VIEW_MIN_W x DIALOG_VIEW_MIN_H) and how it fills the display.
struct DialogDisplay {
    bool windowed;
    int mode_w, mode_h;
    bool scaled;
    int view_w, view_h;
    int fit;  // a PictureFit
};
// From the game's start: windowed or not, its picture's size, the settings' Picture fit and Window scale
// (0: the default), and the display the game's picture will be shown on (game_display_size). Unscaled
// (a 320 x 240 mode, as the dialogs were designed for) where that picture is shown at its own size.
DialogDisplay plan_dialog_display(bool windowed, int game_w, int game_h, int fit, int display_w, int display_h);

// Sets the start-up dialogs' mode: in a window when the remembered start ran in one, else by the library's
// autodetection (fullscreen where it can), each scaled as planned; a mode that cannot be set scaled is set
// at 320 x 240 unscaled. False when no mode can be set at all.
bool open_dialog_display();

}  // namespace vexmoor
