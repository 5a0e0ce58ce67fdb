// scroller.cpp -- the welcome text scrolling along the bottom of the title screen: the strip moves left
// by blitting onto itself and only the character entering at the right edge is drawn.
// Built on the Allegro 4 game library.
#include "base/base.h"
#include "shell/shell.h"
#include "title/credits_show.h"
#include "title/scroller.h"
#include "title/scroller_text.h"
#include "title/title.h"
#include "title/title_screen.h"

namespace vexmoor {

namespace {

constexpr int FIRST_ADVANCE_INDEX = 65535;  // the first advance wraps to character 0

// The next character of the text comes in at the right edge.
void advance_glyph()
{
    if (++title.scroller.glyph_index >= scroller_length) title.scroller.glyph_index = 0;
    title.scroller.glyph_shown = 0;
    title.scroller.glyph[0] = scroller_text[title.scroller.glyph_index];
    title.scroller.glyph_width = text_length(title_font(), title.scroller.glyph);
}

}  // namespace

void reset_scroller() { title.scroller = Scroller{{' ', '\0'}, 0, 0, FIRST_ADVANCE_INDEX, 0}; }

void scroll_strip(BITMAP* strip)
{
    const int pending = title.scroller.scroll_pending;
    blit(strip, strip, pending, 0, 0, 0, SCREEN_W, SCROLLER_HEIGHT);
    rectfill(strip, SCREEN_W - pending, 0, SCREEN_W, SCROLLER_HEIGHT, 0);

    // A text of nothing but zero-width characters would never use the pixels up.
    int zero_width_advances = 0;
    while (title.scroller.scroll_pending > 0) {
        title.scroller.glyph_shown += title.scroller.scroll_pending;
        textout_ex(strip, title_font(), title.scroller.glyph, SCREEN_W - title.scroller.glyph_shown, 0, -1, text_background());
        if (title.scroller.glyph_shown < title.scroller.glyph_width || zero_width_advances > scroller_length) {
            title.scroller.scroll_pending = 0;
            break;
        }
        title.scroller.scroll_pending = title.scroller.glyph_shown - title.scroller.glyph_width;
        advance_glyph();
        zero_width_advances = title.scroller.glyph_width > 0 ? 0 : zero_width_advances + 1;
    }
}

void draw_scroller(BITMAP* target, BITMAP* strip, DirtyList* list)
{
    scroll_strip(strip);
    blit(strip, target, 0, 0, 0, SCREEN_H - SCROLLER_HEIGHT, SCREEN_W, SCROLLER_HEIGHT);
    dirty_list_add(list, 0, SCREEN_H - SCROLLER_HEIGHT, SCREEN_W, SCROLLER_HEIGHT);
}

}  // namespace vexmoor
