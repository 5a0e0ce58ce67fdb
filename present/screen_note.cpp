// screen_note.cpp -- a short line over the picture for a moment (where a screenshot went, why the window
// could not become fullscreen), drawn by every screen on top of its frame until its time is up, in as many
// lines as the screen's width needs; and the standing hints that name a key and what it does (where the
// settings are).
// Built on the Allegro 4 game library.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "present/present.h"
#include "present/screen_note.h"
#include "present/screenshot.h"

namespace vexmoor {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FONT_HEIGHT = 8;     // the library's default font
constexpr int NOTE_Y_ABOVE = 40;   // pixels from the screen's bottom to the last line, clear of the title's scroller
constexpr int LINE_STEP = FONT_HEIGHT + 2;
constexpr int MARGIN = 4;          // the black box around the text, left and right
constexpr char ELLIPSIS[] = "...";

char note_text[NOTE_SIZE] = "";
Clock::time_point note_until{};
int note_number = 0;  // counts the notes shown, so that a new one of the same text still counts as new
bool suspended = false;

// What the last draw_screen_note left on its target: the number of the note (0: none), and the rectangle
// that all the notes drawn since the last take_down_screen_note cover.
int drawn_note = 0;
int drawn_left = 0, drawn_top = 0, drawn_right = -1, drawn_bottom = -1;  // inclusive; empty when right < left

// The note's lines, laid out again when another note comes or the screen's width changes.
NoteLines note_lines;
int laid_note = 0;
int laid_width = 0;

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

// The length of the longest start of text (at most n characters) that is no wider than width, measured
// through scratch.
std::size_t fitting_length(const char* text, std::size_t n, FONT* f, int width, char* scratch)
{
    std::size_t fits = 0;
    for (std::size_t k = 1; k <= n; k++) {
        std::memcpy(scratch, text, k);
        scratch[k] = '\0';
        if (text_length(f, scratch) > width) break;
        fits = k;
    }
    return fits;
}

void copy_line(char* line, const char* text, std::size_t length)
{
    std::memcpy(line, text, length);
    line[length] = '\0';
}

// The last line of a note that goes on past it: as much as fits before "...".
void shorten_line(char* line, const char* text, FONT* f, int width, char* scratch)
{
    const std::size_t n = fitting_length(text, std::strlen(text), f, width - text_length(f, ELLIPSIS), scratch);
    copy_line(line, text, n);
    std::strcat(line, ELLIPSIS);
}

}  // namespace

void lay_out_note(const char* text, FONT* f, int width, NoteLines* out)
{
    char scratch[NOTE_SIZE];
    out->count = 0;
    std::size_t at = 0;
    const std::size_t length = std::min(std::strlen(text), NOTE_SIZE - 1);
    while (at < length && out->count < NOTE_LINES) {
        if (out->count > 0) {
            while (text[at] == ' ') at++;  // a line broken at spaces starts with the next word
            if (at >= length) break;
        }
        char* line = out->line[out->count++];
        const std::size_t rest = length - at;
        const std::size_t fits = fitting_length(text + at, rest, f, width, scratch);
        if (fits == rest) {
            copy_line(line, text + at, rest);
            return;
        }
        if (out->count == NOTE_LINES) {
            shorten_line(line, text + at, f, width, scratch);
            return;
        }
        std::size_t cut = fits;  // at the last space that leaves the line something, else inside the word
        while (cut > 0 && text[at + cut] != ' ') cut--;
        if (cut == 0) cut = std::max<std::size_t>(fits, 1);
        copy_line(line, text + at, cut);
        at += cut;
    }
}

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
    if (laid_note != note_number || laid_width != target->w) {
        lay_out_note(note_text, font, target->w - 2 * MARGIN, &note_lines);
        laid_note = note_number;
        laid_width = target->w;
    }
    int widest = 0;
    for (int k = 0; k < note_lines.count; k++) widest = std::max(widest, text_length(font, note_lines.line[k]));
    const int left = target->w / 2 - widest / 2 - MARGIN;
    const int right = target->w / 2 - widest / 2 + widest + MARGIN - 1;
    const int first_y = target->h - NOTE_Y_ABOVE - (note_lines.count - 1) * LINE_STEP;
    const int top = first_y - 3;
    const int bottom = target->h - NOTE_Y_ABOVE + FONT_HEIGHT + 2;
    rectfill(target, left, top, right, bottom, makecol(0, 0, 0));
    for (int k = 0; k < note_lines.count; k++) {
        const int x = target->w / 2 - text_length(font, note_lines.line[k]) / 2;
        textout_ex(target, font, note_lines.line[k], x, first_y + k * LINE_STEP, makecol(255, 255, 255), -1);
    }
    mark_dirty(left, top, right - left + 1, bottom - top + 1);
    add_drawn_area(left, top, right, bottom);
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
