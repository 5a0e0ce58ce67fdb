// credits_show.cpp -- presents the credited people on the title screen one after the other: the name in
// the top-left corner, the description as a ticker below it, and the credited files flying across.
// Built on the Allegro 4 game library.
#include <cstdlib>
#include <cstring>

#include "base/base.h"
#include "shell/shell.h"
#include "title/credits_scanner.h"
#include "title/credits_show.h"
#include "title/title_screen.h"

namespace vexmoor {

// Cycles through the credit list, giving one credit at a time a countdown and an age from which
// every position on screen is computed. A tick either advances these two counters or, once the
// countdown is at zero, takes the next credit and works out its timing. The draw functions only
// read that state, so they can run any number of times between ticks. The current credit is a
// borrowed pointer into credit_list, so the list must outlive its use here, and credits_show_start
// must drop the pointer before a new list is shown.
CreditsShow credits_show;

namespace {

constexpr int NO_DESCRIPTION_TICKS = 256;
constexpr int MAX_FILE_SPACING = 200;
constexpr int NAME_Y = 4;
constexpr int DESCRIPTION_Y = 16;
constexpr int CELL = 8;  // the library's font: 8 x 8 pixels per character
constexpr int FILE_COLOUR_FIRST = 128;
constexpr int FULL_STRENGTH = 255;
constexpr fixed ONE = 0x10000;  // 1.0 in 16.16

int description_length(const Credit* credit)
{
    return credit->description ? static_cast<int>(std::strlen(credit->description)) : 0;
}

const Credit* next_credit(const Credit* current)
{
    // The last credit is followed by the head of the list, so the show repeats; an empty list
    // gives nullptr.
    if (current && current->next) return current->next;
    return credit_list;
}

// Stretches the credit's time so that its last file name can finish its flight; the ticker keeps the
// position it would have had.
void make_room_for_files(int files)
{
    CreditsShow& show = credits_show;
    const int divisor = files < 32767 ? files : 32767;  // itofix holds no more
    show.file_step = files / 50 + 1;
    // Many files start closer together: 10 files give 51 + 8 = 59 ticks, 100 files give 5 + 8 =
    // 13, and a single file's 520 is capped below.
    show.file_spacing = fixtoi(fixdiv(itofix(512), itofix(divisor))) + 8;
    if (show.file_spacing > MAX_FILE_SPACING) show.file_spacing = MAX_FILE_SPACING;
    // File k takes off at age k * file_spacing, so the last one lands at this age. For 10 files
    // that is 9 * 59 + 1024 = 1555 ticks.
    const int need = (files - 1) * show.file_spacing + FILE_FLIGHT_TICKS;
    if (show.credit_ticks_left < need) {
        show.description_shift = show.credit_ticks_left - need;
        show.credit_ticks_left = need;
    }
}

void take_credit(const Credit* credit)
{
    CreditsShow& show = credits_show;
    show.current_credit = credit;
    show.name_span = text_length(title_font(), credit->name) + 24;
    if (credit->description)
        show.credit_ticks_left = SCREEN_W + CELL * description_length(credit) + 64 - show.name_span;
    else
        show.credit_ticks_left = NO_DESCRIPTION_TICKS;
    show.description_shift = 0;
    const int files = count_credit_files(credit);
    // Without files, spacing and step keep the previous credit's values, which is harmless because
    // the drawing loop then has nothing to visit.
    if (files > 0) make_room_for_files(files);
    show.credit_age = 0;
}

// Blends from (fixed) toward to by s (0..1).
fixed blend(fixed from, fixed to, fixed s) { return fixmul(from, ONE - s) + fixmul(to, s); }

void draw_file_name(BITMAP* bitmap, DirtyList* list, const char* path, int seed, int t)
{
    const FlightPoint p = file_flight_position(seed, t);
    const int length = static_cast<int>(std::strlen(path));
    const int x = fixtoi(p.x) - CELL / 2 * length;
    const int y = fixtoi(p.y);
    // Runs from entry 128 at either end of the flight up to 149 at t = 512.
    const int entry = FILE_COLOUR_FIRST + (512 - std::abs(512 - t)) / 24;
    textout_ex(bitmap, font, path, x, y, palette_colour(title_palette_data(), entry), text_background());
    dirty_list_add(list, x, y, CELL * length, CELL);
}

// Fading zones of 64 pixels at both ends of the ticker.
int ticker_strength(int x)
{
    const int name_span = credits_show.name_span;
    // The strength is 128 at name_span + 32 and reaches 255 at name_span + 96; the right end
    // mirrors this. The caller skips cells at 128 or below.
    if (x < name_span + 96) return 128 + 127 * (x - name_span - 32) / 64;
    if (x > SCREEN_W - 96) return 128 + 127 * (SCREEN_W - x - 32) / 64;
    return FULL_STRENGTH;
}

void draw_description(BITMAP* bitmap, const char* description)
{
    const CreditsShow& show = credits_show;
    // The distance from name_span to the text's right end, shrinking by one pixel a tick. It runs
    // out early when the credit was lengthened for its files.
    const int pos = show.credit_ticks_left + show.description_shift;
    if (pos <= 0) return;
    const int length = static_cast<int>(std::strlen(description));
    int index = 0;
    int x = show.name_span + pos - CELL * length;
    // Characters already past name_span are skipped. With pos = 20 and length = 10, drawing starts
    // at index 8 and x = name_span + 4.
    if (length > pos / CELL) {
        index = length - pos / CELL;
        x = show.name_span + pos % CELL;
    }
    char cell[2] = {0, 0};
    for (; index < length && x < SCREEN_W - 32; index++, x += CELL) {
        const int v = ticker_strength(x);
        if (v <= 128 || v > FULL_STRENGTH) continue;
        cell[0] = description[index];
        textout_ex(bitmap, font, cell, x, DESCRIPTION_Y, palette_colour(title_palette_data(), v), text_background());
    }
}

}  // namespace

FONT* title_font() { return data_font(OBJ_TITLE_FONT); }
const RGB* title_palette_data() { return data_palette(OBJ_TITLE_PALETTE); }

int file_seed(int name_span, int k)
{
    // Unsigned arithmetic wraps by definition; as an int the product would overflow from k = 1740
    // on.
    const std::uint32_t seed = static_cast<std::uint32_t>(name_span) + static_cast<std::uint32_t>(k) * 1234567u;
    return static_cast<int>(seed);
}

int radius_divisor(int seed)
{
    int remainder = seed % 42;
    if (remainder < 0) remainder += 42;  // truncating division leaves a negative seed a negative remainder
    return remainder + 15;
}

FlightPoint file_orbit_point(int seed, int t)
{
    // Angles here count 256 to a full circle. An odd seed reverses the direction of travel.
    int a = ((seed / 13) % 17 + 1) * t / 32;
    if (seed & 1) a = -a;
    const int theta = a - 96;
    const int phi = static_cast<int>(static_cast<std::uint32_t>(t / radius_divisor(seed)) + static_cast<std::uint32_t>(seed));
    // The radius swings between 32 and 160 pixels on a 640-pixel-wide screen and scales with the
    // width.
    const int r = (fixtoi(128 * std::abs(fixsin(itofix(phi)))) + 32) * SCREEN_W / 640;
    return FlightPoint{itofix(SCREEN_W / 2) + r * fixsin(itofix(theta)),
                       itofix(SCREEN_H / 2 - 32) + r * fixcos(itofix(theta))};
}

FlightPoint file_flight_position(int seed, int t)
{
    const FlightPoint orbit = file_orbit_point(seed, t);
    if (t > 768) {
        // t counts down, so s grows from 0 at the corner to 1 at t = 768, where the name joins the
        // orbit without a jump; at t = 960 it is 0.5.
        const fixed s = fixsqrt(itofix(FILE_FLIGHT_TICKS - t) / 256);
        const int corner_x = (seed & 2) ? 128 : SCREEN_W - 128;
        const int corner_y = SCREEN_H - 128;
        return FlightPoint{blend(itofix(corner_x), orbit.x, s), blend(itofix(corner_y), orbit.y, s)};
    }
    if (t >= 512) return orbit;
    // Falls from 1 at t = 512 to 0 at the end, so the name leaves the orbit smoothly too.
    const fixed s = fixsqrt(itofix(t) / 512);
    return FlightPoint{blend(itofix(32), orbit.x, s), blend(itofix(16), orbit.y, s)};
}

int credit_name_x()
{
    const CreditsShow& show = credits_show;
    int x = 4;
    if (show.credit_age < 100) {
        const int in = 100 - show.credit_age;
        // Quadratic easing: at age 0 the name is a full name_span left of its resting x, at age 50
        // a quarter of that.
        x = 4 - in * in * show.name_span / 10000;
    }
    if (show.credit_ticks_left < 150) {
        const int out = 150 - show.credit_ticks_left;
        // 22500 is 150 squared, so the shift reaches exactly SCREEN_W when no ticks are left.
        x += SCREEN_W * out * out / 22500;
    }
    return x;
}

void credits_show_start() { credits_show = CreditsShow{nullptr, 0, 0, 0, 32, 1, 0}; }

void credits_show_tick()
{
    CreditsShow& show = credits_show;
    if (show.credit_ticks_left > 0) {
        show.credit_ticks_left--;
        show.credit_age++;
        return;
    }
    const Credit* credit = next_credit(show.current_credit);
    if (credit) take_credit(credit);
}

void credits_show_draw_files(BITMAP* bitmap, DirtyList* list)
{
    const CreditsShow& show = credits_show;
    if (!show.current_credit) return;
    int k = 0;
    for (const CreditFile* file = show.current_credit->files; file; file = file->next, k++) {
        const int t = FILE_FLIGHT_TICKS + k * show.file_spacing - show.credit_age;
        // t rises with k because the spacing is at least 8, which makes stopping here valid.
        if (t >= FILE_FLIGHT_TICKS) break;  // this one and all later ones have not started yet
        // Names left out by file_step still count in k, so they keep their time slot.
        if (t <= 0 || k % show.file_step != 0) continue;
        draw_file_name(bitmap, list, file->path, file_seed(show.name_span, k), t);
    }
}

void credits_show_draw_caption(BITMAP* bitmap, DirtyList* list)
{
    const Credit* credit = credits_show.current_credit;
    if (!credit) return;
    if (credit->description) draw_description(bitmap, credit->description);
    // Colour -1 makes a colour font draw in its own colours.
    textprintf_ex(bitmap, title_font(), credit_name_x(), NAME_Y, -1, text_background(), "%s:", credit->name);
    dirty_list_add(list, 0, NAME_Y, SCREEN_W, text_height(title_font()));
}

}  // namespace vexmoor
