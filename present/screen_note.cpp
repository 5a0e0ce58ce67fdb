// screen_note.cpp -- a short line over the picture for a moment (where a screenshot went, why the window
// could not become fullscreen), drawn by every screen on top of its frame until its time is up; and the
// standing hints that name a key and what it does (where the settings are).
// Built on the Allegro 4 game library.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "present/present.h"
#include "present/screenshot_local.h"

namespace vexmoor {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FONT_HEIGHT = 8;     // the library's default font
constexpr int NOTE_Y_ABOVE = 40;   // pixels from the screen's bottom, clear of the title's scroller
constexpr std::size_t NOTE_SIZE = 160;

char note_text[NOTE_SIZE] = "";
Clock::time_point note_until{};
int note_number = 0;  // counts the notes shown, so that a new one of the same text still counts as new
bool suspended = false;

// What the last draw_screen_note left on its target: the number of the note (0: none), and the rectangle
// that all the notes drawn since the last take_down_screen_note cover.
int drawn_note = 0;
int drawn_left = 0, drawn_top = 0, drawn_right = -1, drawn_bottom = -1;  // inclusive; empty when right < left

// The number of the note that should be on the screen now, 0 for none.
int wanted_note() { return screen_note_showing() && !suspended ? note_number : 0; }

void add_drawn_area(int left, int top, int right, int bottom)
{
    if (drawn_right < drawn_left) {
        drawn_left = left, drawn_top = top, drawn_right = right, drawn_bottom = bottom;
        return;
    }
    drawn_left = std::min(drawn_left, left);
    drawn_top = std::min(drawn_top, top);
    drawn_right = std::max(drawn_right, right);
    drawn_bottom = std::max(drawn_bottom, bottom);
}

}  // namespace

void show_screen_note(const char* text, int milliseconds)
{
    std::snprintf(note_text, sizeof note_text, "%s", text);
    note_until = Clock::now() + std::chrono::milliseconds(milliseconds);
    note_number++;
}

bool screen_note_showing() { return note_text[0] != '\0' && Clock::now() < note_until; }

void draw_screen_note(BITMAP* target)
{
    take_asked_screenshot(target);  // the picture is the frame without the note
    report_written_screenshot();
    drawn_note = wanted_note();
    if (!drawn_note) return;
    const int width = text_length(font, note_text);
    const int x = SCREEN_W / 2 - width / 2;
    const int y = SCREEN_H - NOTE_Y_ABOVE;
    rectfill(target, x - 4, y - 3, x + width + 3, y + FONT_HEIGHT + 2, makecol(0, 0, 0));
    textout_ex(target, font, note_text, x, y, makecol(255, 255, 255), -1);
    mark_dirty(x - 4, y - 3, width + 8, FONT_HEIGHT + 6);
    add_drawn_area(x - 4, y - 3, x + width + 3, y + FONT_HEIGHT + 2);
}

void suspend_screen_note() { suspended = true; }

void resume_screen_note() { suspended = false; }

bool screen_note_changed()
{
    report_written_screenshot();
    return screenshot_asked() || wanted_note() != drawn_note;
}

void take_down_screen_note(BITMAP* target, BITMAP* under)
{
    report_written_screenshot();
    if (drawn_right < drawn_left || (!screenshot_asked() && wanted_note() == drawn_note)) return;
    blit(under, target, drawn_left, drawn_top, drawn_left, drawn_top, drawn_right - drawn_left + 1,
         drawn_bottom - drawn_top + 1);
    drawn_note = 0;
    drawn_right = drawn_left - 1;
}

void draw_key_hint(BITMAP* target, const char* text, int x, int y)
{
    const int width = text_length(font, text);
    textout_centre_ex(target, font, text, x, y, makecol(128, 128, 160), -1);
    mark_dirty(x - width / 2, y, width, FONT_HEIGHT);
}

void draw_settings_hint(BITMAP* target, int x, int y) { draw_key_hint(target, SETTINGS_HINT, x, y); }

}  // namespace vexmoor
