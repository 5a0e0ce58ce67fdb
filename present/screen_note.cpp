// screen_note.cpp -- a short line over the picture for a moment (where a screenshot went, why the window
// could not become fullscreen), drawn by every screen on top of its frame until its time is up; and the
// standing hint of where the settings are.
// Built on the Allegro 4 game library.
#include <chrono>
#include <cstdio>

#include "present/present.h"

namespace vexmoor {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FONT_HEIGHT = 8;     // the library's default font
constexpr int NOTE_Y_ABOVE = 40;   // pixels from the screen's bottom, clear of the title's scroller
constexpr std::size_t NOTE_SIZE = 160;
constexpr char SETTINGS_HINT[] = "F2 settings";

char note_text[NOTE_SIZE] = "";
Clock::time_point note_until{};

}  // namespace

void show_screen_note(const char* text, int milliseconds)
{
    std::snprintf(note_text, sizeof note_text, "%s", text);
    note_until = Clock::now() + std::chrono::milliseconds(milliseconds);
}

bool screen_note_showing() { return note_text[0] != '\0' && Clock::now() < note_until; }

void draw_screen_note(BITMAP* target)
{
    if (!screen_note_showing()) return;
    const int width = text_length(font, note_text);
    const int x = SCREEN_W / 2 - width / 2;
    const int y = SCREEN_H - NOTE_Y_ABOVE;
    rectfill(target, x - 4, y - 3, x + width + 3, y + FONT_HEIGHT + 2, makecol(0, 0, 0));
    textout_ex(target, font, note_text, x, y, makecol(255, 255, 255), -1);
    mark_dirty(x - 4, y - 3, width + 8, FONT_HEIGHT + 6);
}

void draw_settings_hint(BITMAP* target, int x, int y)
{
    const int width = text_length(font, SETTINGS_HINT);
    textout_centre_ex(target, font, SETTINGS_HINT, x, y, makecol(128, 128, 160), -1);
    mark_dirty(x - width / 2, y, width, FONT_HEIGHT);
}

}  // namespace vexmoor
