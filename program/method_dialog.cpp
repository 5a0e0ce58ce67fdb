// method_dialog.cpp -- the dialog in which the player picks one of the five screen-update strategies;
// the description below the list follows the selection.
// Built on the Allegro 4 game library.
#include "program/method_dialog.h"

#include "base/base.h"
#include "shell/shell.h"

namespace vexmoor {

// Runs a modal Allegro dialog around one piece of shared state, the selected row in d1 of the
// list's entry in method_dialog. The list procedure lets the library change d1, the description
// procedure reads it to choose its text, and choose_animation_method turns it into the caller's
// AnimationMethod. Names and descriptions are parallel tables indexed by that row, so a reordering
// must be made in both.
const char* const method_names[METHOD_COUNT] = {
    "Double buffered", "Page flipping", "Synced flips", "Triple buffered", "Dirty rectangles",
};

namespace {

// The closing nullptr ends the drawing loop. At 8 pixels a line, the 48-pixel description box
// holds six lines.
const char* const DOUBLE_BUFFERED_LINES[] = {
    "Draws onto a memory bitmap,", "and then uses a brute-force", "blit to copy the entire",
    "image across to the screen.", nullptr,
};
const char* const PAGE_FLIPPING_LINES[] = {
    "Uses two pages of video", "memory, and flips back and", "forth between them. It will",
    "only work if there is enough", "video memory to set up dual", "pages.", nullptr,
};
const char* const SYNCED_FLIPS_LINES[] = {
    "This is basically the same", "as page flipping, but it uses", "the vertical retrace interrupt",
    "simulator instead of retrace", "polling. Only works in mode-X,", "and not under win95.", nullptr,
};
const char* const TRIPLE_BUFFERED_LINES[] = {
    "Uses three pages of video", "memory, to avoid wasting time", "waiting for retraces. Only",
    "some drivers and hardware", "support this, eg. VBE 3.0 or", "mode-X with retrace sync.", nullptr,
};
const char* const DIRTY_RECTANGLES_LINES[] = {
    "This is similar to double", "buffering, but stores a list", "of which parts of the screen",
    "have changed, to minimise the", "amount of drawing that needs", "to be done.", nullptr,
};

}  // namespace

const char* const* const method_descriptions[METHOD_COUNT] = {
    DOUBLE_BUFFERED_LINES, PAGE_FLIPPING_LINES, SYNCED_FLIPS_LINES, TRIPLE_BUFFERED_LINES, DIRTY_RECTANGLES_LINES,
};

// The library's DIALOG keeps non-const text pointers; the texts are never written through them.
DIALOG method_dialog[] = {
    // proc                     x    y    w    h  fg bg key flags   d1 d2 dp                                   dp2 dp3
    {d_shadow_box_proc,         0,   0, 281, 151, 0, 0, 0,  0,      0, 0, nullptr,                             nullptr, nullptr},
    {d_ctext_proc,            140,   8,   1,   1, 0, 0, 0,  0,      0, 0, const_cast<char*>("Animation Method"), nullptr, nullptr},
    {method_list_proc,         16,  28, 153,  44, 0, 0, 0,  D_EXIT, 4, 0, reinterpret_cast<void*>(method_list_getter), nullptr, nullptr},
    {method_description_proc,  16,  90, 248,  48, 0, 0, 0,  0,      0, 0, nullptr,                             nullptr, nullptr},
    {d_button_proc,           184,  28,  80,  16, 0, 0, 13, D_EXIT, 0, 0, const_cast<char*>("OK"),             nullptr, nullptr},
    {d_button_proc,           184,  50,  80,  16, 0, 0, 27, D_EXIT, 0, 0, const_cast<char*>("Cancel"),         nullptr, nullptr},
    {d_yield_proc,              0,   0,   0,   0, 0, 0, 0,  0,      0, 0, nullptr,                             nullptr, nullptr},
    {nullptr,                   0,   0,   0,   0, 0, 0, 0,  0,      0, 0, nullptr,                             nullptr, nullptr},
};

const char* method_list_getter(int index, int* list_size)
{
    // The library's list code passes a negative index to ask for the number of rows; the returned
    // pointer is then unused.
    if (index < 0) {
        *list_size = METHOD_COUNT;
        return nullptr;
    }
    return method_names[index];
}

int method_list_proc(int msg, DIALOG* d, int c)
{
    // d_list_proc changes d1 itself on a click or key, so a new selection shows only by comparing
    // d1 before and after the call.
    const int before = d->d1;
    int result = d_list_proc(msg, d, c);
    if (d->d1 != before) result |= D_REDRAW;  // the description must follow the selection
    return result;
}

int method_description_proc(int msg, DIALOG* d, int)
{
    if (msg == MSG_DRAW) {
        // Clearing first matters when a six-line text gives way to a four-line one, whose last two
        // rows would otherwise stay. The corners are inclusive, hence the - 1.
        rectfill(screen, d->x, d->y, d->x + d->w - 1, d->y + d->h - 1, d->bg);
        text_mode(d->bg);
        // METHOD_DIALOG_LIST must remain the list entry's position in method_dialog.
        const char* const* lines = method_descriptions[method_dialog[METHOD_DIALOG_LIST].d1];
        for (int k = 0; lines[k]; k++) textout_ex(screen, font, lines[k], d->x, d->y + 8 * k, d->fg, d->bg);
    }
    return D_O_K;
}

// The row left in d1 is written to out as row + 1, even on a cancel: the table's initial row 4,
// "Dirty rectangles", gives 5.
int choose_animation_method(AnimationMethod* out)
{
    centre_dialog(method_dialog);
    clear_bitmap(screen);
    // The table's colours are placeholders, filled in here because palette_color depends on the
    // palette and colour depth in force.
    for (DIALOG* d = method_dialog; d->proc; d++) {
        d->fg = palette_color[0];
        d->bg = palette_color[1];
    }
    const int result = do_dialog(method_dialog, METHOD_DIALOG_LIST);
    *out = static_cast<AnimationMethod>(method_dialog[METHOD_DIALOG_LIST].d1 + 1);
    // A negative result means cancelled; otherwise it is the index of the object that closed the
    // dialog.
    return result == METHOD_DIALOG_CANCEL ? -1 : result;
}

}  // namespace vexmoor
