// settings_screen.cpp -- the settings screen: the music and effects volumes, the mute, fullscreen or window,
// the frame-rate limit and the keys and joystick buttons of the controls, in a dialog with the look of the
// start-up dialogs. Up and Down pick a row, Left and Right (or Enter) change it; on a control's row Enter
// waits for the new key.
// Built on the Allegro 4 game library.
#include "program/settings_screen.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "present/present.h"
#include "program/remembered_choices.h"
#include "program/window_kind.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

enum Row : int {
    ROW_MUSIC, ROW_EFFECTS, ROW_SOUND, ROW_WINDOW, ROW_FRAME_LIMIT,
    ROW_FIRST_KEY, ROW_LAST_KEY = ROW_FIRST_KEY + BIND_COUNT - 1,
    ROW_JOYSTICK_FIRE, ROW_JOYSTICK_NUKE, ROW_PICTURE, ROW_WINDOW_SCALE, ROW_COUNT
};

constexpr int VOLUME_STEP = 10;
constexpr int ROW_HEIGHT = 10;
constexpr int ROWS_TOP = 20;
constexpr int VALUE_X = 124;   // from the rows' left edge
constexpr int LIMIT_STEPS[] = {FRAME_LIMIT_NONE, 60, FRAME_LIMIT_DISPLAY};
constexpr int NOTE_SIZE = 64;
constexpr int NOTE_MS = 1500;  // how long M's note stays over the picture
// While the settings are open F2 closes them; M, F11 and F12 act as everywhere.
constexpr unsigned SETTINGS_HOTKEYS = ALL_HOTKEYS & ~hotkey_bit(HOTKEY_SETTINGS);

// What the screen is doing besides showing the rows: the row waiting for a new key (-1: none), and the line
// under the rows (why a key was refused, what Enter does).
struct ScreenState {
    int capturing = -1;
    bool modifier_down[KEY_MAX - KEY_MODIFIERS] = {};  // while capturing: the modifiers down at the last look
    char message[NOTE_SIZE] = "";
    int display_rate = 0;  // the refresh rate "display" stands for, read as the screen opens
};
ScreenState state;

int rows_proc(int msg, DIALOG* d, int c);
int defaults_proc(int msg, DIALOG* d, int c);

// The library's DIALOG keeps non-const text pointers; the texts are never written through them.
DIALOG settings_dialog[] = {
    // proc             x    y    w    h  fg bg key flags   d1 d2 dp                                 dp2 dp3
    {d_shadow_box_proc, 0,   0, 316, 212, 0, 0, 0,  0,      0, 0, nullptr,                           nullptr, nullptr},
    {d_ctext_proc,    158,   6,   1,   1, 0, 0, 0,  0,      0, 0, const_cast<char*>("Settings"),     nullptr, nullptr},
    {rows_proc,         8,  ROWS_TOP, 300, ROW_COUNT * ROW_HEIGHT + 14, 0, 0, 0, 0, 0, 0, nullptr,  nullptr, nullptr},
    {defaults_proc,    68, 188,  80,  16, 0, 0, 0,  D_EXIT, 0, 0, const_cast<char*>("Defaults"),     nullptr, nullptr},
    {d_button_proc,   168, 188,  80,  16, 0, 0, 0,  D_EXIT, 0, 0, const_cast<char*>("Done"),         nullptr, nullptr},
    {d_yield_proc,      0,   0,   0,   0, 0, 0, 0,  0,      0, 0, nullptr,                           nullptr, nullptr},
    {nullptr,           0,   0,   0,   0, 0, 0, 0,  0,      0, 0, nullptr,                           nullptr, nullptr},
};
constexpr int DIALOG_ROWS = 2;

void say(const char* text) { std::snprintf(state.message, sizeof state.message, "%s", text); }

// ---- What each row shows ----

void frame_limit_text(char* out, std::size_t size)
{
    if (frame_limit == FRAME_LIMIT_NONE) std::snprintf(out, size, "As fast as possible");
    else if (frame_limit == FRAME_LIMIT_DISPLAY) std::snprintf(out, size, "Display (%d a second)", state.display_rate);
    else std::snprintf(out, size, "%d a second", frame_limit);
}

constexpr const char* SETTING_NAMES[ROW_FIRST_KEY] = {"Music volume", "Effects volume", "Sound", "Screen", "Frame limit"};
constexpr const char* PICTURE_FIT_NAMES[PICTURE_FITS] = {"Whole scale", "Fill", "1:1"};

// The desktop's size, or the picture's where the library cannot tell.
void desktop_size(int* w, int* h)
{
    if (get_desktop_resolution(w, h) != 0 || *w < SCREEN_W || *h < SCREEN_H) *w = SCREEN_W, *h = SCREEN_H;
}

// The window scale a window opens at now: the chosen one, cut to the desktop, or the default.
int window_scale_now()
{
    int w = 0, h = 0;
    desktop_size(&w, &h);
    if (settings.window_scale > 0) return std::min(settings.window_scale, largest_window_scale(SCREEN_W, SCREEN_H, w, h));
    return default_window_scale(SCREEN_W, SCREEN_H, w, h);
}

void window_scale_text(char* out, std::size_t size)
{
    const int scale = window_scale_now();
    std::snprintf(out, size, "%s%d (%d x %d)", settings.window_scale > 0 ? "" : "Default, ", scale, SCREEN_W * scale,
                  SCREEN_H * scale);
}

const char* row_name(int row)
{
    if (row < ROW_FIRST_KEY) return SETTING_NAMES[row];
    if (row <= ROW_LAST_KEY) return control_name(static_cast<BoundControl>(row - ROW_FIRST_KEY));
    switch (row) {
    case ROW_JOYSTICK_FIRE: return "Joystick fire";
    case ROW_JOYSTICK_NUKE: return "Joystick nuke";
    case ROW_PICTURE: return "Picture";
    default: return "Window scale";
    }
}

void row_value(int row, char* out, std::size_t size)
{
    switch (row) {
    case ROW_MUSIC: std::snprintf(out, size, "%d %%", settings.music_volume); return;
    case ROW_EFFECTS: std::snprintf(out, size, "%d %%", settings.effects_volume); return;
    case ROW_SOUND: std::snprintf(out, size, "%s", settings.muted ? "Muted" : "On"); return;
    case ROW_WINDOW: std::snprintf(out, size, "%s", fullscreen_now() ? "Fullscreen" : "Window"); return;
    case ROW_PICTURE: std::snprintf(out, size, "%s", PICTURE_FIT_NAMES[settings.picture_fit]); return;
    case ROW_WINDOW_SCALE: window_scale_text(out, size); return;
    case ROW_FRAME_LIMIT: frame_limit_text(out, size); return;
    case ROW_JOYSTICK_FIRE: std::snprintf(out, size, "Button %d", settings.joystick_fire + 1); return;
    case ROW_JOYSTICK_NUKE: std::snprintf(out, size, "Button %d", settings.joystick_nuke + 1); return;
    default: break;
    }
    if (row == state.capturing) std::snprintf(out, size, "Press a key...");
    else key_name(settings.keys[row - ROW_FIRST_KEY], out, size);
}

// ---- Changing a row ----

int step_volume(int percent, int direction) { return std::clamp(percent + direction * VOLUME_STEP, 0, 100); }

void step_frame_limit(int direction)
{
    const int count = static_cast<int>(std::size(LIMIT_STEPS));
    int at = 0;  // a limit from "-fps" that is none of the steps moves on from "as fast as possible"
    for (int k = 0; k < count; k++) {
        if (LIMIT_STEPS[k] == frame_limit) at = k;
    }
    settings.frame_limit = LIMIT_STEPS[(at + direction + count) % count];
    frame_limit = settings.frame_limit;
    set_frame_rate(frame_limit_rate(frame_limit));
}

// The next joystick button for one control, passing over the other control's.
void step_button(int* button, int other, int direction)
{
    do {
        *button = (*button + direction + JOYSTICK_BUTTONS) % JOYSTICK_BUTTONS;
    } while (*button == other);
}

// The mode may be set anew: the dialog then goes onto the new screen (the caller redraws it).
void switch_window_kind()
{
    if (!set_fullscreen(!fullscreen_now())) say("The screen could not be switched");
    gui_set_screen(shown_bitmap());
    clear_bitmap(gui_get_screen());
}

void step_picture_fit(int direction)
{
    settings.picture_fit = (settings.picture_fit + direction + PICTURE_FITS) % PICTURE_FITS;
    if (fullscreen_now()) refit_picture(static_cast<PictureFit>(settings.picture_fit));
}

// 1 up to the largest scale whose window fits the desktop, round; the window is set anew at once.
void step_window_scale(int direction)
{
    int w = 0, h = 0;
    desktop_size(&w, &h);
    const int largest = largest_window_scale(SCREEN_W, SCREEN_H, w, h);
    const int scale = (window_scale_now() - 1 + direction + largest) % largest + 1;
    if (!set_window_scale(scale)) say("The window could not be resized");
    gui_set_screen(shown_bitmap());
    clear_bitmap(gui_get_screen());
}

// Left (-1) or Right (+1) on a row; Enter is +1.
void change_row(int row, int direction)
{
    say("");
    switch (row) {
    case ROW_MUSIC: settings.music_volume = step_volume(settings.music_volume, direction); break;
    case ROW_EFFECTS: settings.effects_volume = step_volume(settings.effects_volume, direction); break;
    case ROW_SOUND: settings.muted = !settings.muted; break;
    case ROW_WINDOW: switch_window_kind(); break;
    case ROW_PICTURE: step_picture_fit(direction); break;
    case ROW_WINDOW_SCALE: step_window_scale(direction); break;
    case ROW_FRAME_LIMIT: step_frame_limit(direction); break;
    case ROW_JOYSTICK_FIRE: step_button(&settings.joystick_fire, settings.joystick_nuke, direction); break;
    case ROW_JOYSTICK_NUKE: step_button(&settings.joystick_nuke, settings.joystick_fire, direction); break;
    default: break;
    }
    apply_sound_volumes();
}

// Ctrl, Shift, Alt and the other modifiers put nothing into the key buffer: the capture watches them in
// the key array instead, and a modifier counts as typed when it goes down (one already held when the capture
// began, as Shift may be, first has to come up).
// Returns the modifier that went down since the last look, or 0.
int modifier_typed()
{
    int typed = 0;
    for (int k = KEY_MODIFIERS; k < KEY_MAX; k++) {
        const bool down = key[k] != 0;
        bool& was = state.modifier_down[k - KEY_MODIFIERS];
        if (down && !was && !typed) typed = k;
        was = down;
    }
    return typed;
}

// Enter on a control's row: the next key typed becomes its key. Every key reaches the screen meanwhile,
// the hotkeys too, so that they can be refused with a reason.
void start_capture(int row)
{
    state.capturing = row;
    modifier_typed();  // what is held now is not a choice
    allow_hotkeys(0);
    say("New key? (Escape keeps the old one)");
}

void end_capture()
{
    state.capturing = -1;
    allow_hotkeys(SETTINGS_HOTKEYS);
}

// A key typed while capturing: Escape keeps the old key, a refused key says why and the capture waits for
// another, any other key becomes the control's.
void finish_capture(int scancode)
{
    const auto control = static_cast<BoundControl>(state.capturing - ROW_FIRST_KEY);
    if (scancode == KEY_ESC) {
        end_capture();
        say("");
        return;
    }
    char refused[NOTE_SIZE];
    if (const char* why = bind_key(&settings, control, scancode)) {
        char name[KEY_LABEL_SIZE];
        key_name(scancode, name, sizeof name);
        std::snprintf(refused, sizeof refused, "%s %s", name, why);
        say(refused);
    } else {
        end_capture();
        say("");
    }
}

// Between keys: a modifier going down while capturing is typed as a key.
int watch_modifiers()
{
    if (state.capturing < 0) return D_O_K;
    const int scancode = modifier_typed();
    if (!scancode) return D_O_K;
    finish_capture(scancode);
    return D_REDRAWME;
}

// ---- The dialog's objects ----

void draw_rows(const DIALOG* d)
{
    BITMAP* target = gui_get_screen();
    rectfill(target, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, d->bg);
    char value[NOTE_SIZE];
    for (int row = 0; row < ROW_COUNT; row++) {
        const int y = d->y + row * ROW_HEIGHT;
        const bool picked = row == d->d1;
        const int fg = picked ? d->bg : d->fg;
        if (picked) rectfill(target, d->x, y, d->x + d->w - 1, y + ROW_HEIGHT - 1, d->fg);
        row_value(row, value, sizeof value);
        textout_ex(target, font, row_name(row), d->x + 2, y + 1, fg, -1);
        textout_ex(target, font, value, d->x + VALUE_X, y + 1, fg, -1);
    }
    textout_centre_ex(target, font, state.message, d->x + d->w / 2, d->y + ROW_COUNT * ROW_HEIGHT + 4, d->fg, -1);
}

bool is_key_row(int row) { return row >= ROW_FIRST_KEY && row <= ROW_LAST_KEY; }

// Up and Down: the row picked, and what Enter does on a control's row.
void pick_row(DIALOG* d, int row)
{
    d->d1 = std::clamp(row, 0, ROW_COUNT - 1);
    say(is_key_row(d->d1) ? "Enter, then the new key" : "");
}

// A key typed while a row is picked; D_O_K leaves it to the dialog (Tab, Escape, the buttons).
int take_row_key(DIALOG* d, int scancode)
{
    if (state.capturing >= 0) {
        finish_capture(scancode);
        return D_USED_CHAR | D_REDRAWME;
    }
    switch (scancode) {
    case KEY_UP: pick_row(d, d->d1 - 1); break;
    case KEY_DOWN: pick_row(d, d->d1 + 1); break;
    case KEY_LEFT: change_row(d->d1, -1); break;
    case KEY_RIGHT: change_row(d->d1, +1); break;
    case KEY_ENTER:
    case KEY_ENTER_PAD:
    case KEY_SPACE: is_key_row(d->d1) ? start_capture(d->d1) : change_row(d->d1, +1); break;
    case KEY_F2: return D_CLOSE | D_USED_CHAR;
    default: return D_O_K;
    }
    return D_USED_CHAR | D_REDRAW;  // a window switch may have set the mode anew
}

int rows_proc(int msg, DIALOG* d, int c)
{
    switch (msg) {
    case MSG_WANTFOCUS: return D_WANTFOCUS;
    case MSG_DRAW: draw_rows(d); return D_O_K;
    case MSG_CHAR: return take_row_key(d, c >> 8);
    case MSG_IDLE: return watch_modifiers();
    default: return D_O_K;
    }
}

int defaults_proc(int msg, DIALOG* d, int c)
{
    const int result = d_button_proc(msg, d, c);
    if (!(result & D_CLOSE)) return result;
    restore_default_bindings(&settings);
    say("The original keys and buttons are back");
    return (result & ~D_CLOSE) | D_REDRAW;
}

// ---- Showing the dialog ----

void colour_dialog()
{
    // The start-up dialogs' colours: black on grey. The game's palette may have changed palette_color since.
    const int fg = makecol(0, 0, 0);
    const int bg = makecol(194, 194, 194);
    for (DIALOG* d = settings_dialog; d->proc; d++) {
        d->fg = fg;
        d->bg = bg;
    }
    gui_fg_color = fg;
    gui_bg_color = bg;
}

// The whole dialog drawn afresh on the page the player sees (also after the mode was set anew).
void draw_whole_dialog()
{
    begin_dialog_pointer();  // again after the mode was set anew
    gui_set_screen(shown_bitmap());
    colour_dialog();
    centre_dialog_in_picture(settings_dialog);
    clear_bitmap(gui_get_screen());
    for (DIALOG* d = settings_dialog; d->proc; d++) object_message(d, MSG_DRAW, 0);
}

// Escape here would leave the title or abandon the paused game, Enter or Space start a game from the title:
// the screen below gets the keyboard once the keys that closed the settings are up.
void wait_keys_up()
{
    while (!close_requested) {
        poll_keyboard();
        if (!key[KEY_ESC] && !key[KEY_ENTER] && !key[KEY_ENTER_PAD] && !key[KEY_SPACE] && !key[KEY_F2]) break;
        rest(5);
    }
    clear_key_buffer();
}

}  // namespace

bool open_settings_screen()
{
    const unsigned allowed_below = allowed_hotkeys();
    allow_hotkeys(SETTINGS_HOTKEYS);
    state = ScreenState{};
    state.display_rate = frame_limit_rate(FRAME_LIMIT_DISPLAY);
    settings_dialog[DIALOG_ROWS].d1 = ROW_MUSIC;
    clear_key_buffer();
    draw_whole_dialog();
    DIALOG_PLAYER* player = init_dialog(settings_dialog, DIALOG_ROWS);
    bool muted_shown = settings.muted;
    while (update_dialog(player) && !close_requested) {  // the close button quits from here too
        if (run_hotkeys()) draw_whole_dialog();
        if (muted_shown != settings.muted) {
            muted_shown = settings.muted;
            object_message(&settings_dialog[DIALOG_ROWS], MSG_DRAW, 0);
        }
    }
    shutdown_dialog(player);
    end_dialog_pointer();
    gui_set_screen(nullptr);
    allow_hotkeys(allowed_below);
    remember_settings();
    wait_keys_up();
    return true;
}

bool toggle_mute()
{
    settings.muted = !settings.muted;
    apply_sound_volumes();
    show_screen_note(settings.muted ? "Sound off (M)" : "Sound on (M)", NOTE_MS);
    remember_settings();
    return false;
}

}  // namespace vexmoor
