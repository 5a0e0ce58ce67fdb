// present.h -- frame presentation: the frame presenter, which begins a frame on the strategy's bitmap and
// brings the finished frame to the screen by the strategy chosen at start-up, and the dirty-rectangle lists
// that the game, the title screen and the high-score table record what they draw in. The presenter reads
// nothing of the game: what a frame shows is composed by the screens above it.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "shell/shell.h"

namespace vexmoor {

// ---- Dirty-rectangle lists ----

struct DirtyRect {
    std::int32_t x, y, w, h;  // top-left corner in screen pixels (may lie off screen), size
};

constexpr int DIRTY_LIST_CAPACITY = 8192;

struct DirtyList {
    std::int32_t count;                    // rectangles in use, never above the capacity
    DirtyRect rects[DIRTY_LIST_CAPACITY];
    std::int32_t overflowed;               // non-zero when a rectangle was offered to the full list
};

extern DirtyList dirty_list;       // what the frame being composed draws
extern DirtyList last_dirty_list;  // the previous frame's rectangles, then this frame's appended by the flush
extern int force_dirty_tracking;   // set by the title screen so that mark_dirty records whatever the strategy

// Appends a rectangle at index count. On a full list nothing is stored and the list is marked overflowed,
// so that the frame is erased and shown whole instead of rectangle by rectangle.
void dirty_list_add(DirtyList* list, int x, int y, int w, int h);
// Empties a list (count and overflow mark).
void clear_dirty_list(DirtyList* list);
// Records into dirty_list when the strategy is dirty rectangles or tracking is forced, and the frame is
// not one that whole mode leaves unrecorded (see flush_dirty_rects). A rectangle that
// continues the last one along its row (same y and h, starting where it ends) widens it instead. Stores
// while count < 8191; a rectangle offered after that is dropped and marks the list overflowed, as
// dirty_list_add does on a full list, so that the frame is erased and shown whole.
void mark_dirty(int x, int y, int w, int h);
// Blanks with colour 0 what dirty_list records: rectangle by rectangle, or by clearing the whole bitmap
// when the list overflowed or its rectangles (with a cost for each) add up to more than the bitmap. Enters,
// keeps or leaves whole mode (see flush_dirty_rects) for the frame it begins.
void erase_dirty_rects(BITMAP* bitmap);
// last_dirty_list = dirty_list; dirty_list emptied. In whole mode (below) a frame between probes records
// nothing instead: dirty_list is emptied and marked overflowed, so that the next frame erases whole.
void start_dirty_frame();
// Appends dirty_list to last_dirty_list (leaving out rectangles the previous frame recorded alike at the
// same place of its sequence) and copies those rectangles from bitmap (screen-sized) to the screen; when
// they do not all fit in last_dirty_list, or add up to more than the screen (with a cost for each
// rectangle), the whole bitmap is copied with one blit instead. dirty_list keeps this frame's
// rectangles for the next erase.
// Whole mode: when a frame was copied whole and its rectangles cost more to blank than the whole bitmap,
// the next 15 frames record nothing and are erased and copied whole; the 16th records as a probe (and
// still goes whole), and when the probe's rectangles cost less to blank than the whole bitmap the frame
// after it goes rectangle by rectangle again. The erase decides. Forced tracking never enters whole mode.
void flush_dirty_rects(BITMAP* bitmap);

// ---- A note on the screen ----

// Shows text for the given time in the middle of the screen's lower part, over whatever each screen
// draws (play, the title, the pause, the GAME OVER box); a new note replaces the one before.
void show_screen_note(const char* text, int milliseconds);
bool screen_note_showing();
// Draws the note, if its time is not up, onto target (screen-sized) and records it with mark_dirty. Every
// screen calls it once a frame, last, on the whole frame it shows: a screenshot asked for is taken from
// target first, so the note is never in the picture.
void draw_screen_note(BITMAP* target);
// For a screen that draws its picture once and lets it stand (the pause): true when it should draw its
// picture again, because a note came, went or changed, or a screenshot waits for the next frame.
bool screen_note_changed();
// For a screen that draws straight onto the screen over a picture kept in `under` (the GAME OVER box),
// before it draws its step: when a note came, went or changed, or a screenshot waits, copies back from
// `under` what the notes drawn onto target covered, so that the note can be drawn anew or the picture
// taken without it.
void take_down_screen_note(BITMAP* target, BITMAP* under);
// Keeps the note out of the frames drawn until resume_screen_note, its time running on meanwhile: for a
// frame that stays on as the picture under the note (the last frame of a game, under the GAME OVER box).
void suspend_screen_note();
void resume_screen_note();

// ---- Screenshots ----

// F12's action: the next frame a screen shows is copied as it is drawn (by draw_screen_note, before any
// note) and written as a PNG file of the screen's size into "<pictures folder>/Vexmoor II/" (the desktop's
// pictures folder as xdg-user-dir names it, else ~/Pictures), named after the date and time, by a thread
// of its own; a note then says where it went or why not. While one is being written a press is refused
// with a note. Returns false: nothing needs drawing again.
bool take_screenshot();
// Waits until the screenshot being written, if any, is in its file. Called at shutdown.
void finish_screenshot();
// A short dim line that names a key and what it does, centred on x at row y, recorded with mark_dirty.
void draw_key_hint(BITMAP* target, const char* text, int x, int y);
// The hint that says where the settings are: the title and the pause show it.
constexpr char SETTINGS_HINT[] = "F2 settings";
void draw_settings_hint(BITMAP* target, int x, int y);

// ---- Frame presenter ----

extern int current_page;  // video page holding the frame presented last

// The bitmap the player sees now: the current video page for the paging strategies, else the screen (the
// picture while it is scaled, for every strategy). A dialog over the game draws there.
BITMAP* shown_bitmap();

// Begins a frame: picks the bitmap the strategy draws it on and blanks it. Double buffering and dirty
// rectangles draw on back_buffer (dirty rectangles blank only what the last frames recorded, and begin the
// frame's dirty list); the paging strategies draw on the next page of the cycle (1, 0, 1, ... or
// 1, 2, 0, ...), which becomes current_page.
BITMAP* begin_frame();
// Records a rectangle a frame drew for the dirty-rectangle strategy: stored in dirty_list only under that
// strategy and while the frame records (not in whole mode); unlike mark_dirty it never merges along a row
// and ignores forced tracking.
void record_frame_rect(int x, int y, int w, int h);
// Shows the frame begun by begin_frame and drawn on target by the strategy: the back buffer copied whole
// (double buffering) or rectangle by rectangle (dirty rectangles, see flush_dirty_rects), or the page shown.
// While the picture is scaled (below) the frame lands in the picture first, which is then brought to the
// display scaled: whole, by its changed rectangles, or onto the next page of the display's size.
void show_frame(BITMAP* target);
// The dirty-rectangle strategy's showing of a frame drawn on bitmap (of the picture's size): flush_dirty_rects,
// then, while the picture is scaled, the rectangles it copied brought to the display scaled (the whole
// picture when the list cannot tell what changed). The title screen shows its frames so.
void show_dirty_frame(BITMAP* bitmap);

// ---- The picture on the display ----

// How the picture fills a display larger than itself ("Picture" on the settings screen): the largest
// whole-number scale that fits, the largest scale that fits keeping the shape, or 1:1; centred, the rest
// black.
enum PictureFit : int { FIT_WHOLE_SCALE = 0, FIT_FILL = 1, FIT_ONE_TO_ONE = 2 };
constexpr int PICTURE_FITS = 3;

struct PicturePlace {
    int x, y, w, h;  // where the picture lands on the display, in display pixels
};
// Where a picture of picture_w x picture_h lands on a display of display_w x display_h (a display smaller
// than the picture shows it 1:1, centred and cut).
PicturePlace place_picture(int picture_w, int picture_h, int display_w, int display_h, PictureFit fit);
// Window scales: the largest whose window fits the desktop (at least 1), and the one a window opens at
// when the player chose none: the largest whole scale whose window fits in 80 % of the desktop.
int largest_window_scale(int picture_w, int picture_h, int desktop_w, int desktop_h);
int default_window_scale(int picture_w, int picture_h, int desktop_w, int desktop_h);

// On the mode just set, of the display's size: makes the picture of w x h that every screen draws on from
// now on (the library's `screen` points at it, SCREEN_W and SCREEN_H are its size), places it by fit,
// blanks the display, maps the GUI's mouse into the picture and starts the thread that brings over what is
// drawn straight on the picture between frames. The picture has the current colour depth (the game's);
// the display has the same, or 32 bits for a picture of 15 or 16, onto which the presenter converts the
// picture itself. False when there is no memory for it (nothing changes).
// The strategy's video pages must be made with create_display_page.
bool begin_scaled_picture(int w, int h, PictureFit fit);
// The same for the start-up dialogs, on the mode just set: the library centres its dialogs and alerts on
// its own screen, so the picture they draw on has the display's size, and of it the middle view_w x
// view_h is shown, placed by fit (as the game's picture of that size will be). The mouse maps into that
// middle. Ended by end_scaled_picture as the game's mode is set. False when there is no memory for it.
bool begin_scaled_dialogs(int view_w, int view_h, PictureFit fit);
// While a dialog that takes the mouse runs on the scaled picture (the start-up dialogs, the settings
// screen): the library would draw its pointer into the picture where the mouse stands on the display, a
// place the picture shows elsewhere, so its pointer is left blank and the presenter draws the library's
// arrow on the display where the mouse points in the picture, at the picture's scale, between frames.
// Needs the mouse installed; nothing while the picture is not scaled, or when the pointer is drawn so
// already. end_dialog_pointer gives the library its pointer back (end_scaled_picture calls it too).
void begin_dialog_pointer();
void end_dialog_pointer();
// Ends the scaled picture: the library's screen is the screen again. Called before every mode is set,
// before text mode and at shutdown. Nothing when the picture is not scaled.
void end_scaled_picture();
bool picture_scaled();
PicturePlace picture_place();  // where the shown picture (or the dialogs' middle) lands while scaled; all zero otherwise
// Places the picture anew by fit and shows it so (the display blanked around it).
void refit_picture(PictureFit fit);
// Centres a dialog in the picture (the library's centre_dialog centres it on its own screen, the display).
void centre_dialog_in_picture(DIALOG* dialog);
// Shows a video page (show_video_bitmap; request_video_bitmap when request is set) and returns what the
// library did, also while the picture is scaled (the library measures pages against its own screen).
int show_page(BITMAP* page, bool request = false);
// A video page of the display's size (the screen's while the picture is not scaled), or null.
BITMAP* create_display_page();

}  // namespace vexmoor
