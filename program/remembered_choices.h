// remembered_choices.h -- the start-up choices the player last accepted (driver, size, depth, strategy),
// kept in a small file between runs so that the mode selector and the strategy dialog open on them, and
// the player's settings kept beside them in the same file.
// Built on the Allegro 4 game library.
#pragma once

#include <cstddef>

#include "shell/shell.h"

namespace vexmoor {

struct StartChoices {
    int card;                // graphics driver id as the mode selector returns it (GFX_AUTODETECT, ...)
    int width;               // screen size in pixels
    int height;
    int depth;               // bits per pixel: 15 or 16
    AnimationMethod method;  // the strategy dialog's row + 1
};

// What the dialogs start on when nothing (usable) is remembered.
constexpr StartChoices PRESET_CHOICES = {GFX_AUTODETECT, 640, 480, 16, METHOD_DIRTY_RECTANGLES};

struct ScreenSize {
    int width;
    int height;
};
// The sizes the library's mode selector lists for a driver that cannot list its own modes (the three
// autodetect rows among them), in the selector's order.
extern const ScreenSize SELECTOR_SIZES[];
extern const int SELECTOR_SIZE_COUNT;

constexpr std::size_t CHOICES_TEXT_SIZE = 2048;  // room for the whole file; longer files are damaged

// The file's path: $XDG_CONFIG_HOME/vexmoor/vexmoor.cfg, or $HOME/.config/vexmoor/vexmoor.cfg when
// XDG_CONFIG_HOME is not an absolute path. False when neither is usable or the path does not fit.
bool choices_file_path(char* out, std::size_t size);

// The file's lines for choices, in at most size bytes (CHOICES_TEXT_SIZE always suffices).
void format_choices(const StartChoices& choices, char* out, std::size_t size);
// Reads the text of the file: "key = value" lines, '#' comments and blank lines. Other keys (the settings,
// a later version's) are skipped; each of driver, width, height, depth and strategy must appear exactly
// once with a value the game can start with. False, with *out untouched, for anything else: the mode
// selector's driver, size and depth belong together, so a damaged one sends all back to the presets.
bool parse_choices(const char* text, StartChoices* out);
// Whether this display's mode selector offers the driver and, for it, the size at the depth, and the game
// can be played at that size. Needs the library initialised.
bool choices_offered(const StartChoices& choices);

// Reads and parses the file; false when it is missing, unreadable, too long or its choices are damaged.
bool load_choices(const char* path, StartChoices* out);
// The settings the file keeps (see parse_settings); the defaults when it is missing, unreadable or too long.
Settings load_settings(const char* path);
// Replaces the file atomically (a temporary file in the same folder, synced, then renamed over it) with the
// choices and the settings, creating missing folders. False, leaving any old file as it was, when that fails.
bool save_choices(const char* path, const StartChoices& choices, const Settings& kept_settings);
// Removes the file; a missing file is fine.
void forget_choices(const char* path);

// Start-up: the choices the two dialogs open on. Under "-reset" the remembered ones (and the settings) are
// forgotten first; remembered choices that are missing, damaged or not offered give PRESET_CHOICES, silently.
StartChoices recall_choices();
// Start-up, before the mode selector: stores the recalled mode in the selector's four values and moves
// the strategy dialog's selection to the recalled strategy.
void recall_start_choices(int* card, int* width, int* height, int* depth);
// Before the start-up dialogs: the remembered start's choices and settings, unchecked (the mode selector
// cannot be asked yet), so that the dialogs open in the kind of window that start ran in (a player who
// plays in a window never has the desktop taken over) and at its picture's scale. PRESET_CHOICES and the
// default settings without a file (or a damaged one), or under "-reset".
void recall_dialog_look(StartChoices* start, Settings* look);
// Start-up, once the game has started with these choices: keeps them for the next start (silently does
// nothing when they cannot be written).
void remember_start_choices(int card, int width, int height, int depth, AnimationMethod method);
// Once the player switched between fullscreen and a window: the next start opens in that kind (the
// driver becomes the autodetect fullscreen or windowed one). Does nothing when no choices are remembered.
void remember_window_kind(bool fullscreen);

// Start-up, after recall_start_choices (which forgets the file under "-reset"): the remembered settings
// into settings, the defaults where there are none.
void recall_settings();
// Whenever the settings change (the settings screen closes, M): writes them with the start-up choices,
// silently doing nothing when they cannot be written.
void remember_settings();

}  // namespace vexmoor
