// screenshot_local.h -- the pieces of F12's screenshots: where they go, what they are called, how a copied
// frame becomes a PNG file, and the hooks the screen note calls; only present/ and its tests include this.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace vexmoor {

// ---- The folder ----

// The player's home folder: $HOME when it is an absolute path, else the one the user database gives;
// empty when neither says.
std::string home_folder();
// The first line `xdg-user-dir PICTURES` prints, run from PATH without a shell (nothing of the answer is
// ever read as a command). Empty when it is missing, fails, prints nothing or has not answered within
// timeout_ms (it is stopped then).
std::string ask_xdg_pictures_folder(int timeout_ms);
// The player's pictures folder: xdg-user-dir's answer when it is an absolute path other than the home
// folder itself (which is how that tool says no pictures folder is set up), else "<home>/Pictures"; empty
// when there is no home folder either.
std::string pictures_folder();
// Where the screenshots go: "<pictures folder>/Vexmoor II"; empty when there is no home folder.
std::string screenshot_folder();

// ---- The file ----

// A screenshot's file name for its local time: "2026-12-17 09-30-05.png", and for the second, third, ...
// screenshot of the same second (number 2, 3, ...) "2026-12-17 09-30-05 (2).png".
std::string screenshot_file_name(const std::tm& when, int number);

// A frame at the screen's colour depth (15, 16, 24 or 32 bits) as 8-bit red, green and blue, three bytes a
// pixel, rows top to bottom. Each component is scaled exactly (a 5-bit 31 becomes 255).
std::vector<std::uint8_t> frame_rgb(BITMAP* frame);
// The RGB bytes of a width x height picture encoded as a PNG file; empty when libpng fails.
std::vector<std::uint8_t> encode_png(const std::vector<std::uint8_t>& rgb, int width, int height);

// What became of a screenshot: the file it was written to, or why it was not (text for the player).
struct SavedScreenshot {
    std::string path;
    std::string failure;
};
// Writes the PNG bytes into folder under the name of its time, never over an existing file (the same
// second's next one gets the next number). The file appears whole, in one step: it is written and synced
// under a temporary name first.
SavedScreenshot write_new_screenshot(const std::string& folder, const std::tm& when,
                                     const std::vector<std::uint8_t>& png);
// All of a screenshot's work off the main thread: the folder (made when missing), the frame's colours, the
// PNG and the file.
SavedScreenshot save_screenshot(BITMAP* frame, std::time_t taken);

// ---- The hooks of the screen note ----

// True while a screenshot waits for the next frame.
bool screenshot_asked();
// Takes the screenshot asked for, if any, from frame (screen-sized), before any note is drawn over it.
void take_asked_screenshot(BITMAP* frame);
// Once the screenshot being written is finished, shows its note (where it went, or why it did not).
void report_written_screenshot();

}  // namespace vexmoor
