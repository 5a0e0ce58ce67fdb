// shell.h -- what the program shell shares with the other subsystems: the switches, the chosen strategy,
// the resources loaded at start-up and the counters bumped by the timer callbacks.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

#include <atomic>

#include "data/demo_objects.h"
#include "present/present.h"
#include "shell/allegro_compat.h"
#include "shell/desktop.h"
#include "shell/random.h"

namespace vexmoor {

// Switches from the command line ("-cheat", "-turbo", "-jumpstart", "-reset"), 0 or 1.
extern int cheat_flag;      // the ship is never wrecked
extern int turbo_flag;      // the engine acts as if accelerate were held all the time
extern int jumpstart_flag;  // no pause before the mode selector
extern int reset_flag;      // forget the remembered start-up choices (shell/remembered_choices.h)

extern AnimationMethod animation_method;  // chosen once in the strategy dialog
extern int retrace_timing;                // timer_is_using_retrace() after the strategy was prepared

extern DATAFILE* datafile;       // demo.dat, addressed by the indexes of data/demo_objects.h
extern BITMAP* back_buffer;      // memory bitmap of screen size, for every strategy
extern BITMAP* video_page[3];    // two pages for the flipping strategies, three for triple buffering
extern BITMAP* glow_sprite;      // 64 x 64, 32 bpp with alpha: the nuke's glow

extern const char* scroller_text;  // the title screen's welcome text
extern int scroller_length;        // its length in characters

// Counters shared with the timer context. Every change is one atomic operation.
extern std::atomic<int> effects_ticks;  // 25 Hz, from start-up to shutdown
extern std::atomic<int> game_ticks;     // one per game tick during play
extern std::atomic<int> anim_ticks;     // title screen and GAME OVER box
extern std::atomic<int> frame_count;    // frames presented in the current second of play
extern std::atomic<int> fps;            // frames presented in the last whole second of play

// Timer callbacks: they only count.
void effects_timer_proc();  // effects_ticks += 1
void game_timer_proc();     // game_ticks += 1
void second_timer_proc();   // fps = frame_count; frame_count = 0; one point for the next world tick
void anim_timer_proc();     // anim_ticks += 1

// Start-up pieces, callable from tests.
void parse_switches(int argc, const char* const* argv);  // sets the four flags; other arguments ignored
void init_scroller_text();
void setup_gui_colours();
bool build_glow_sprite();  // from object 69; false when a bitmap could not be created
void create_shell_objects();
void destroy_shell_objects();

// The strategy dialog: stores the chosen row + 1 in *out; negative when cancelled.
int choose_animation_method(AnimationMethod* out);

// Data object helpers.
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
