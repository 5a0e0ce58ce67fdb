// startup.h -- the steps of start-up and shutdown that main runs in order.
#pragma once

#include "shell/shell.h"

namespace vexmoor {

// Ends the process at start-up: text mode, the message (printf-style), exit code 1.
[[noreturn]] void fail_startup(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sound and joystick; a missing device is reported with an alert and the game runs without it.
void install_devices();
// Waits for 120 retraces unless -jumpstart was given.
void startup_pause();
// Sets the game mode. The paging strategies ask first for a virtual screen two or three pages tall, which
// is where X11 drivers find their video pages, and fall back to the plain mode. False when neither works.
bool set_game_mode(int card, int width, int height, int depth, AnimationMethod method);
// Loads demo.dat from the executable's folder or ends the process naming the path tried.
void load_data_file();
// Creates the strategy's video pages (or ends the process with the strategy's message).
void prepare_strategy(AnimationMethod method);
// Shows "Scanning for author credits..." and scans them on screens at least 640 pixels wide.
void collect_credits();
// Releases everything in order; "hiscore.dat" is written here.
void shutdown_program();

}  // namespace vexmoor
