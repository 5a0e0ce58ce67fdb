// screenshot.cpp -- F12: the next frame a screen shows is copied as it stands, before any note is drawn over
// it, and a thread of its own makes the copy into a PNG file in the player's pictures folder; once the file
// is written a note says where it went, or why it could not be. The main thread only copies the pixels.
// Built on the Allegro 4 game library.
#include <atomic>
#include <ctime>
#include <system_error>
#include <thread>

#include "present/present.h"
#include "present/screenshot.h"
#include "present/screenshot_file.h"
#include "present/screenshot_folder.h"

namespace vexmoor {

namespace {

constexpr int NOTE_MS = 2500;

bool asked = false;  // F12 was pressed and no frame has been copied for it yet

// The screenshot being written. The main thread makes the copy of the frame and sets taken, then starts the
// writer; the writer fills saved and then sets done; the main thread reads saved once done is set, joins
// the writer and frees the copy. One screenshot is written at a time.
struct Writing {
    BITMAP* frame = nullptr;
    std::time_t taken = 0;
    SavedScreenshot saved;
    std::atomic<bool> done{false};
    std::jthread writer;  // joined at exit too, should the program end without finish_screenshot
};
Writing writing;

void write_screenshot()
{
    writing.saved = save_screenshot(writing.frame, writing.taken);
    writing.done.store(true, std::memory_order_release);
}

bool writing_now() { return writing.writer.joinable(); }

// Waits for the writer (at once when it is done) and frees the copy; the result stays in writing.saved.
void end_writing()
{
    writing.writer.join();
    destroy_bitmap(writing.frame);
    writing.frame = nullptr;
    writing.done = false;
}

// The path as the player knows it, the home folder written "~".
std::string shown_path(const std::string& path)
{
    const std::string home = home_folder();
    if (home.size() > 1 && path.starts_with(home + "/")) return "~" + path.substr(home.size());
    return path;
}

// Where the screenshot went, the whole path: on a narrow screen the note goes on in lines.
std::string saved_note(const std::string& path) { return "Screenshot saved: " + shown_path(path); }

}  // namespace

bool take_screenshot()
{
    if (writing_now()) show_screen_note("Still saving the last screenshot", NOTE_MS);
    else asked = true;
    return false;  // the next frame is copied as it is drawn: nothing to draw again
}

void finish_screenshot()
{
    if (writing_now()) end_writing();
    asked = false;
}

bool screenshot_asked() { return asked; }

void take_asked_screenshot(BITMAP* frame)
{
    if (!asked) return;
    asked = false;
    BITMAP* copy = create_bitmap_ex(bitmap_color_depth(frame), SCREEN_W, SCREEN_H);
    if (!copy) {
        show_screen_note("Screenshot not saved: not enough memory", NOTE_MS);
        return;
    }
    blit(frame, copy, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    writing.frame = copy;
    writing.taken = std::time(nullptr);
    try {
        writing.writer = std::jthread(write_screenshot);
    } catch (const std::system_error&) {
        destroy_bitmap(copy);
        writing.frame = nullptr;
        show_screen_note("Screenshot not saved: no thread to write it", NOTE_MS);
    }
}

void report_written_screenshot()
{
    if (!writing_now() || !writing.done.load(std::memory_order_acquire)) return;
    end_writing();
    const SavedScreenshot& saved = writing.saved;
    const std::string note = saved.failure.empty() ? saved_note(saved.path) : "Screenshot not saved: " + saved.failure;
    show_screen_note(note.c_str(), NOTE_MS);
}

}  // namespace vexmoor
