// screenshot_file.h -- a copied frame made into a PNG file: its name, its colours, its bytes and the file
// written in one step.
#pragma once

#include <allegro.h>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace vexmoor {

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

}  // namespace vexmoor
