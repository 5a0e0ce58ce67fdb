// startup.h -- the top of the program: the steps of start-up and shutdown that main runs in order, which
// wire every subsystem together. Nothing below includes this; tests do.
#pragma once

#include <cstddef>
#include <cstdio>

#include "shell/shell.h"

namespace vexmoor {

// Ends the process at start-up: text mode, the message (printf-style), exit code 1.
[[noreturn]] void fail_startup(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sound and joystick; a missing device is reported with an alert and the game runs without it.
void install_devices();
// Waits for 120 retraces unless -jumpstart was given; a quit request (close_requested) ends the wait.
void startup_pause();
// Sets the game mode. The paging strategies ask first for a virtual screen two or three pages tall, which
// is where X11 drivers find their video pages, and fall back to the plain mode. False when neither works.
bool set_game_mode(int card, int width, int height, int depth, AnimationMethod method);
// The display a picture of width x height is shown on: the desktop's own size fullscreen, the picture
// times the window scale in a window (window_scale 0: the default for the desktop; cut to the largest that
// fits); the picture's own size where the desktop's size is unknown or smaller than the picture.
void game_display_size(bool windowed, int width, int height, int window_scale, int* display_w, int* display_h);
// Loads demo.dat from the executable's folder or ends the process naming the path tried.
void load_data_file();
// Start-up for the quick check of a recording, which needs no X display: the library with no window,
// sound, timers, keyboard or mouse, the quit signals' handlers, 16-bit colour, a play field of width x
// height pixels without a screen (play_without_screen), the data file, the particle system and the
// metaball pool. Ends the process with a message when a step fails. shutdown_without_display releases it
// all and writes nothing.
void start_without_display(int width, int height);
void shutdown_without_display();
// Start-up for rendering a recording to video, which needs no X display and no sound card: the library
// on devices the renderer drives (start_offline_devices: a width x height 16-bit screen in memory, the
// offline clock, the mixer and synthesizer with patches.dat beside the executable, frames_per_mix stereo
// frames a mix), the quit signals' handlers, the data file with the game's palette set, the glow, the
// particle system, the metaball pool and back_buffer; double buffering. Ends the process with a message
// when a step fails. The process ends without a shutdown: it writes nothing but the video.
void start_for_video(int width, int height, int frames_per_mix);
// Creates the strategy's video pages in the mode just set (and turns on the retrace simulation for synced
// flips, triple buffering for its strategy). False, with the reason in problem (one line), when this mode
// cannot give them.
bool build_strategy_pages(AnimationMethod method, char* problem, std::size_t size);
// Creates the strategy's video pages (or ends the process with the strategy's message).
void prepare_strategy(AnimationMethod method);
// Shows "Scanning for author credits..." and scans them on screens at least 640 pixels wide.
void collect_credits();
// Releases everything in order; "hiscore.dat" is written here.
void shutdown_program();

}  // namespace vexmoor
