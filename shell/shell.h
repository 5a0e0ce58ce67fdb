// shell.h -- what the program shell shares with the other subsystems: the switches, the chosen strategy,
// the resources loaded at start-up, the counters bumped by the timer callbacks, the one random generator,
// the window's flags and the safe use of the key buffer. This is the game's bottom layer, above the base
// (base/base.h) that knows nothing of the game: every folder may use it, and it uses nothing of theirs.
#pragma once

#include <allegro.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/demo_objects.h"

// ---- The game's picture and the display ----

namespace vexmoor {
// The size of the game's picture in pixels: the size the player chose, which is the size of the world and
// of every screen. It is the screen's own size, unless the presenter shows the picture scaled on a display
// of another size (see set_scaled_picture); 0 without a graphics mode.
int picture_w();
int picture_h();
}  // namespace vexmoor

// Everything the game draws and lays out is measured in the picture, never in the display it is shown on:
// the library's screen size stands for the picture's in every file of the game.
#undef SCREEN_W
#undef SCREEN_H
#define SCREEN_W (::vexmoor::picture_w())
#define SCREEN_H (::vexmoor::picture_h())

namespace vexmoor {

// While the picture is shown scaled, the library's `screen` points at a memory bitmap of the picture's size
// that every screen of the game draws on, and `display` is the library's own screen, of the display's size,
// which the presenter alone draws on. picture null: the picture is the screen itself again (display null).
// Set only by the presenter, on the main thread, between two frames.
void set_scaled_picture(BITMAP* picture, BITMAP* display);
// The library's own screen: the display while the picture is scaled, else screen. The display lock is
// taken on it.
BITMAP* display_bitmap();

// ---- The screen-update strategy ----

enum AnimationMethod : int {
    METHOD_DOUBLE_BUFFERED = 1,
    METHOD_PAGE_FLIPPING = 2,
    METHOD_SYNCED_FLIPPING = 3,
    METHOD_TRIPLE_BUFFERED = 4,
    METHOD_DIRTY_RECTANGLES = 5,
};

// The video pages a strategy draws on: 2 for the flipping strategies, 3 for triple buffering, 0 for the
// strategies that draw into back_buffer and copy it to the screen.
int video_pages_for(AnimationMethod method);

// ---- Program-wide state ----

// Switches from the command line ("-cheat", "-turbo", "-jumpstart", "-reset"), 0 or 1 (and "-fps", below).
extern int cheat_flag;      // the ship is never wrecked
extern int turbo_flag;      // the engine acts as if accelerate were held all the time
extern int jumpstart_flag;  // no pause before the mode selector
extern int reset_flag;      // forget the remembered start-up choices and settings
extern int fps_flag;        // "-fps" was given: its frame_limit holds for this run, not the remembered one

extern AnimationMethod animation_method;  // chosen once in the strategy dialog
extern int retrace_timing;                // timer_is_using_retrace() after the strategy was prepared

extern DATAFILE* datafile;       // demo.dat, addressed by the indexes of data/demo_objects.h
extern BITMAP* back_buffer;      // memory bitmap of screen size, for every strategy
extern BITMAP* video_page[3];    // two pages for the flipping strategies, three for triple buffering
extern BITMAP* glow_sprite;      // 64 x 64, 32 bpp with alpha: the nuke's glow

// ---- Timers ----

// The world's effects steps a second of its own clock: one particle and metaball step each (every 40 ms).
constexpr int EFFECTS_TICKS_PER_SECOND = 25;

// Counters shared with the timer context. Every change is one atomic operation.
extern std::atomic<int> game_ticks;     // one per game tick during play
extern std::atomic<int> anim_ticks;     // title screen and GAME OVER box
extern std::atomic<int> frame_count;    // frames presented in the current second of play
extern std::atomic<int> fps;            // frames presented in the last whole second of play

// Timer callbacks: they only count.
void game_timer_proc();     // game_ticks += 1
void second_timer_proc();   // fps = frame_count; frame_count = 0 (the world's points keep its own clock)
void anim_timer_proc();     // anim_ticks += 1

// Hooks a tick counter's callback: once per vertical retrace when the strategy times by the retrace
// (retrace_timing), otherwise every `milliseconds`. unhook_tick_counter undoes it. The world's own clock
// counts world_tick_ms of play for each of its ticks either way.
void hook_tick_counter(void (*proc)(), int milliseconds);
void unhook_tick_counter(void (*proc)());

// ---- The pace of play and the screen sizes it runs at ----

// The screen sizes a game is played at, in pixels: at least as wide as the widest picture of the data file
// (the title's logo, 320) and as high as the high-score table's ten rows of 20; at most 6400 wide, since
// the world ticks every 6400 / width whole milliseconds and a wider screen would leave no time between
// ticks; at most 8192 high (a portrait 8K display). Start-up refuses other modes and the replay reader
// other recordings. The world's layout still never divides by zero at a smaller size.
constexpr int MIN_PLAY_WIDTH = 320;
constexpr int MAX_PLAY_WIDTH = 6400;
constexpr int MIN_PLAY_HEIGHT = 200;
constexpr int MAX_PLAY_HEIGHT = 8192;
bool screen_size_playable(int width, int height);

// The play field's size in pixels, which the world, its effects and its recordings read: the screen's
// (SCREEN_W x SCREEN_H) once a graphics mode is set, unless play_without_screen gave one, as the quick
// check of a recording does when it runs with no display (then SCREEN_W is 0 and screen is null).
int play_field_w();
int play_field_h();
// From now on the play field is width x height pixels whatever the screen is; 0 x 0 makes it the
// screen's again.
void play_without_screen(int width, int height);

// ---- The library with devices the caller drives (rendering a recording to video) ----

constexpr int OFFLINE_SOUND_RATE = 48000;  // samples a second of the offline sound card, per channel

// Starts the library with no X display and no sound card: a 16-bit screen of width x height in memory
// (SCREEN_W, SCREEN_H and makecol as on an X display, red in the top bits), a clock that moves only in
// advance_offline_clock (the timer callbacks, the MIDI player's among them, run there on the caller's
// thread), and a sound card of the library's own mixer, OFFLINE_SOUND_RATE stereo frames a second, whose
// mix the caller takes frames_per_mix at a time; the music plays through the software synthesizer with
// the instrument set at the absolute path patches. False, and why in problem, when any of it failed.
// Call it once, instead of allegro_init.
bool start_offline_devices(int width, int height, int frames_per_mix, const char* patches, char* problem,
                           std::size_t size);
// Moves the offline clock on: every timer callback due in that time runs, in order, before it returns.
void advance_offline_clock(long microseconds);
// The next frames_per_mix stereo frames of the mixer (effects and music), interleaved left and right,
// signed 16 bits: out holds 2 * frames_per_mix samples.
void mix_offline_sound(std::int16_t* out);

// A timer period that shrinks as the screen widens: span_ms / width whole milliseconds, never below 1
// (nor for a width of 0), so that something crosses the screen in about span_ms.
int period_per_pixel_ms(int span_ms, int screen_width);
// The world's tick period at a screen width, in milliseconds: 6400 / width (10 at 640 pixels wide, 20 at
// 320), never below 1.
int world_tick_ms(int screen_width);

// Recordings of formats 1 and 2 took their effects steps from the effects clock: after a stall (the process
// stopped, the machine suspended) the clock had counted every step it missed, and a world tick ran at most
// this many of them (ten seconds of fire). Games recorded then hold no more in a tick; a playback of such a
// recording may run this many beyond its play time's pace. The world now keeps its own clock.
constexpr int MAX_EFFECTS_STEPS_PER_TICK = 10 * EFFECTS_TICKS_PER_SECOND;

// ---- The frame-rate limit ----

// The frame-rate limit, in frames per second: FRAME_LIMIT_NONE (as fast as possible, the default: the
// status line then shows what each strategy can do), FRAME_LIMIT_DISPLAY (the display's refresh rate), or
// 1 .. MAX_FRAME_LIMIT. Set from "-fps N" at start-up. The limit paces the frames only: the world, the
// title and the GAME OVER box still advance by their timer ticks, so it changes nothing they do.
constexpr int FRAME_LIMIT_NONE = 0;
constexpr int FRAME_LIMIT_DISPLAY = -1;
constexpr int MAX_FRAME_LIMIT = 1000;
extern int frame_limit;

// The X display's refresh rate in whole hertz, read through XRandR from the primary output (else the first
// lit one); 60 when the server does not say. Needs the X display, not the library.
constexpr int UNKNOWN_REFRESH_RATE = 60;
int display_refresh_rate();
// The frames per second a limit stands for: the refresh rate for FRAME_LIMIT_DISPLAY, 0 for no limit.
int frame_limit_rate(int limit);

// Paces every loop that shows frames (title, play, GAME OVER box, name entry) to frames_per_second, 0 for
// no pacing. Takes effect at the next pace_frame.
void set_frame_rate(int frames_per_second);
// Called once per pass by every loop that shows frames: under a limit it sleeps (the processor idle) until
// the next frame is due. Frames are due at even steps from the first one; a pass that comes late takes the
// next step at once, and one more than a whole frame late starts the steps afresh from now instead of
// hurrying through the missed ones. Without a limit it returns at once.
void pace_frame();
// With VEXMOOR_FRAME_LOG naming a file, pace_frame writes the time since its previous return to it, in
// milliseconds, one line per frame (appended to). Call once at start-up.
void start_frame_log();

// ---- The player's settings ----

// What the settings screen changes and the configuration file keeps between runs (beside the start-up
// choices). The world reads the controls' keys from here, the sound its volumes.
enum BoundControl : int { BIND_LEFT, BIND_RIGHT, BIND_ACCELERATE, BIND_FIRE, BIND_NUKE, BIND_PAUSE, BIND_COUNT };
struct Settings {
    int music_volume = 100;    // percent, 0 to 100 in steps of 10
    int effects_volume = 100;  // percent, 0 to 100 in steps of 10
    bool muted = false;        // M: no sound at all, whatever the volumes
    int frame_limit = FRAME_LIMIT_NONE;
    int keys[BIND_COUNT] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_SPACE, KEY_Z, KEY_P};  // the library's scancodes
    int joystick_fire = 0;  // the first joystick's buttons
    int joystick_nuke = 1;
    int picture_fit = 0;    // fullscreen, how the picture fills the display: PictureFit of present/present.h
    int window_scale = 0;   // a window's size in pictures, 1 .. WINDOW_SCALE_MAX; 0: the default for the desktop
};
constexpr int WINDOW_SCALE_MAX = 16;
extern Settings settings;

// Binding the controls to keys (key_bindings.cpp). Escape, F2, F11, F12, M, Enter and Pause are kept by the
// game for itself, the desktop's keys (Windows, Menu) and the lock keys are refused, and no key steers two
// controls. Ctrl, Shift and Alt can be bound.
constexpr int JOYSTICK_BUTTONS = 8;  // the buttons the settings offer for fire and nuke: 0 .. 7
// The control's name as the settings screen shows it ("Left", "Fire", ...).
const char* control_name(BoundControl control);
// Why scancode cannot be bound to control in s, in a few words to follow the key's name ("opens the
// settings", "already fires"); nullptr when it can (the key the control has already is fine).
const char* binding_refusal(const Settings& s, BoundControl control, int scancode);
// Binds scancode to control unless binding_refusal has a reason, which it returns (s unchanged).
const char* bind_key(Settings* s, BoundControl control, int scancode);
// The original keys and joystick buttons, leaving the volumes, the mute and the frame limit alone.
void restore_default_bindings(Settings* s);
// The key's name as the screens show it ("P", "Space", "Left", "Left Ctrl"), in at most size bytes. Needs the keyboard.
constexpr std::size_t KEY_LABEL_SIZE = 32;
void key_name(int scancode, char* out, std::size_t size);
// Whether the key bound to control is down in the key array, as last polled.
bool control_key_down(BoundControl control);
// Whether the first joystick's button (0 .. JOYSTICK_BUTTONS - 1) is down, as last polled.
bool joystick_button_held(int button);

// Sets the library's music volume from settings, or silences everything while muted. Takes effect at once
// on what is playing too (the music's notes as they start).
void apply_sound_volumes();
// A sound effect's volume (0 .. 255) at the player's effects volume; 0 while muted.
int effect_volume(int volume);
// play_sample and adjust_sample at the player's effects volume: how every sound effect is played.
int play_effect(const SAMPLE* sample, int volume, int pan, int frequency, int loop);
void adjust_effect(const SAMPLE* sample, int volume, int pan, int frequency, int loop);

// ---- The random generator ----

// The game's one generator. Every run draws the same sequence, so games, tests and benchmarks are
// reproducible; nothing may call the C library's rand instead.
constexpr int RAND_LIMIT = 32767;  // rand() returns 0..RAND_LIMIT

// state = state * 214013 + 2531011 (mod 2^32); result = (state >> 16) & 0x7FFF. State 1 at start.
int rand();
// One draw of rand() brought into 0 .. bound - 1 by its remainder; 0 when bound is not positive (a
// range worked out from a screen too small for it), so no remainder is ever taken by zero. It draws
// either way, so the sequence of draws does not depend on the bound.
int random_below(int bound);

// The generator's state, for whatever must restore or count draws (tests, recordings).
std::uint32_t rand_state();
void set_rand_state(std::uint32_t state);
// How many draws rand() has made since start-up (setting the state does not change it): a recording
// keeps the opening as the number of draws it made.
std::uint64_t rand_draws();

// ---- Dates in UTC and the daily game ----

// A date is a day in UTC, counted from 1970-01-01 (day 0) up to 2149-06-06 (LAST_DATE_DAY, the last a
// recording's 16 bits hold). The daily game of a date is the same world for every player of that day: its
// generator starts from the date's state. Its dates run from 1970-01-02 (FIRST_DAILY_DAY: a recording keeps
// day 0 for an ordinary game) to LAST_DATE_DAY.
constexpr int LAST_DATE_DAY = 65535;
constexpr int FIRST_DAILY_DAY = 1;
constexpr int NOT_DAILY = -1;            // an ordinary game, whose start is whatever the title left
constexpr std::size_t DATE_TEXT_SIZE = 11;  // "YYYY-MM-DD" and its terminator

extern int daily_flag;  // "-daily": every key that leaves the title starts the daily game

// The generator's state of the daily game of a date (0 .. LAST_DATE_DAY): with x = day * 0x9E3779B9 +
// 0x56584D32 (mod 2^32), then x ^= x >> 16, x *= 0x85EBCA6B, x ^= x >> 13, x *= 0xC2B2AE35, x ^= x >> 16.
// Fixed for good: recordings of daily games and every score server rely on it.
std::uint32_t daily_rand_state(int day);

// The date's text, "YYYY-MM-DD"; empty for a day outside 0 .. LAST_DATE_DAY.
void format_date(int day, char (&out)[DATE_TEXT_SIZE]);
// Reads exactly "YYYY-MM-DD" naming a real date from 1970-01-01 to 2149-06-06: true and *day; false (and
// *day unchanged) for anything else.
bool parse_date(const char* text, int* day);

// The UTC clock, seconds since 1970-01-01 00:00:00 UTC: system_utc_clock unless a test replaces it.
extern std::int64_t (*utc_clock)();
// The system's clock; or, with the test hook VEXMOOR_TEST_CLOCK set to a moment in UTC ("YYYY-MM-DD" or
// "YYYY-MM-DDTHH:MM:SS"), a clock that stood there when the process started and runs on from it. A value
// that is not a moment is said on stderr and the system's clock holds.
std::int64_t system_utc_clock();
// The day a moment of utc_clock falls on; the day it is now.
int utc_day_of(std::int64_t seconds);
int utc_today();
// The daily game's date now: today, or the nearest date the daily game has when the clock stands before
// 1970-01-02 or after 2149-06-06.
int daily_game_today();

// ---- Input and the window ----

// Set by the window's close button (and by SIGTERM, SIGINT or SIGHUP). Every screen that waits for the
// player treats it as the way out: the dialogs and the title screen as Escape, play as abandoning the
// game, the name entry as Enter.
extern std::atomic<int> close_requested;
// Set when the window loses the keyboard focus; the game loop takes it (exchange with 0) and pauses.
extern std::atomic<int> focus_lost;

// Empties the key buffer (what clear_keybuf does), safely: clear_keybuf alone can race the library's input
// thread and leave the buffer refusing every key from then on.
void clear_key_buffer();
// Puts a key (scancode << 8 | ASCII) into the key buffer as if it had been typed, safely from any thread.
void queue_key(int key);
// Empties the key buffer into scancodes (the first `most` presses; any more are dropped) and copies the key
// array into down, both while the library's input thread is held off, so that every press handed back came
// before the state of the keys in down: a repeat of a held key that waited in the buffer while the key came
// up is read as sent while it was held. Returns how many scancodes it wrote.
int take_typed_keys(int* scancodes, int most, char* down);
// Called once per pass by every loop that runs without waiting (play, the GAME OVER box, the logo zoom,
// the title screen), so that the library's input thread, which needs the same display lock as the
// drawing, gets its turn at once rather than whenever the lock happens to be free.
void give_input_a_turn();
// Whether the first joystick's button 0 or 1 is down, as last polled: what skips and leaves screens.
bool joystick_button_down();

// ---- Keys that work on every screen ----

// F2 opens the settings (on the title and in the pause), Alt+Enter or F11 switches between fullscreen and a
// window, F12 saves a screenshot, M mutes and unmutes the sound. A hotkey the current screen allows is kept
// out of the key buffer (so it never starts a game from the title or ends the GAME OVER box); the others
// reach the buffer as ordinary keys (the name entry types M as a letter).
enum Hotkey : int { HOTKEY_SETTINGS, HOTKEY_FULLSCREEN, HOTKEY_SCREENSHOT, HOTKEY_MUTE, HOTKEY_COUNT };
constexpr unsigned hotkey_bit(Hotkey hotkey) { return 1u << hotkey; }
constexpr unsigned ALL_HOTKEYS = (1u << HOTKEY_COUNT) - 1;
// Play, the GAME OVER box: all but the settings (they open from the pause). The name entry: the window's
// kind and screenshots only, since M is a letter of a name.
constexpr unsigned PLAY_HOTKEYS = ALL_HOTKEYS & ~hotkey_bit(HOTKEY_SETTINGS);
constexpr unsigned NAME_ENTRY_HOTKEYS = hotkey_bit(HOTKEY_FULLSCREEN) | hotkey_bit(HOTKEY_SCREENSHOT);
// What a hotkey does, on the main thread; true when the whole screen must be drawn again afterwards (the
// mode was set anew, a dialog covered it).
using HotkeyAction = bool (*)();
// The top of the program wires each hotkey's action at start-up; a hotkey without one does nothing.
void set_hotkey_action(Hotkey hotkey, HotkeyAction action);
// Hooks the keyboard so that hotkeys are taken as they are typed. Call once the keyboard is installed.
void install_hotkeys();
// The hotkeys the current screen takes (hotkey_bit values or'ed), none until the first call.
void allow_hotkeys(unsigned hotkeys);
unsigned allowed_hotkeys();
// Runs the action of every allowed hotkey pressed since the last call. Called once a pass by every loop
// that shows frames; true when one of them asks for the whole screen to be drawn again.
bool run_hotkeys();

// ---- The window, the keyboard and the quit signals, wired at start-up ----

// The close button quits through the normal shutdown (so the high-score file is written), losing the
// keyboard focus pauses play, a held key stays held however busy the machine is, and a desktop session's
// request to quit (a signal at logout) takes the same way out as the close button.

// Hooks the close button and the focus switch. Call once the first graphics mode is set.
void install_desktop_hooks();
// After the game's mode was set anew at run time (fullscreen or window): waits until the library has taken
// the focus changes of the window going and the new one coming, and forgets them, so that play does not
// pause by itself; focus_lost becomes what it was before the switch (read it just before set_gfx_mode).
// Afterwards the keys the game has down are those down on the keyboard: a key that came up during the
// switch, while no window of the game could hear it, is let go (F11 would otherwise seem held).
void settle_after_mode_switch(int focus_lost_before);
// SIGTERM, SIGINT and SIGHUP quit like the close button (base.h's catch_quit_signals sets close_requested;
// quit_signal_received tells whether one came, and a cancel in the start-up dialogs is then a quit, not a
// refusal of the choices offered). Install the handlers right after allegro_init (which installs the
// library's own, which abort). The watch, started once the timer module is installed, passes a caught
// signal on to the start-up dialogs as an Escape; stop it before the game's mode is set, since every later
// screen reads close_requested itself.
void install_quit_signal_handlers();
void watch_quit_signals();
void stop_watching_quit_signals();
// Asks the X server to report the repeats of a held key as presses alone, without the release before each
// that the library can mistake for the key coming up. Call once a graphics mode is set. False when the
// server cannot (no XKB): the library then pairs the releases with their presses as well as it can.
bool keep_held_keys_held();
// With VEXMOOR_INPUT_LOG naming a file, logs every key and focus event the game receives to it. Call once
// the keyboard is installed and the focus switch is hooked.
void start_input_log();

// ---- Drawing ----

// Receives one rectangle (x, y, w, h) of what a drawing changed. The presenter passes mark_dirty, so that
// the drawing components need not know how a frame reaches the screen.
using DirtyRecorder = void (*)(int x, int y, int w, int h);

// ---- Data objects ----

// Object index of the data file at path, read again on its own with its 8-bit pictures left in 8 bits
// (the whole file's loader converts them to the screen's depth); unload it with unload_datafile_object.
// Null when it cannot be read.
DATAFILE* load_object_as_stored(const char* path, int index);
inline BITMAP* data_bitmap(int index) { return static_cast<BITMAP*>(datafile[index].dat); }
inline RLE_SPRITE* data_rle(int index) { return static_cast<RLE_SPRITE*>(datafile[index].dat); }
inline SAMPLE* data_sample(int index) { return static_cast<SAMPLE*>(datafile[index].dat); }
inline MIDI* data_midi(int index) { return static_cast<MIDI*>(datafile[index].dat); }
inline FONT* data_font(int index) { return static_cast<FONT*>(datafile[index].dat); }
inline RGB* data_palette(int index) { return static_cast<RGB*>(datafile[index].dat); }

// makecol of a palette entry whose components are on the library's 0..63 scale.
inline int palette_colour(const RGB* palette, int entry)
{
    return makecol(palette[entry].r * 4, palette[entry].g * 4, palette[entry].b * 4);
}

}  // namespace vexmoor
