// logo_tint.cpp -- the title logo in the colours of each visit's tinted palette. The data file stores
// the logo as an 8-bit picture; the library's loader turns it into a picture of the screen's depth with
// whatever palette is current, which no tint would then reach. So start-up keeps a second, 8-bit copy
// of it, and every visit redraws the loaded logo from that copy through the palette just set.
// Built on the Allegro 4 game library.
#include "data/demo_objects.h"
#include "shell/shell.h"
#include "title/title.h"
#include "title/title_screen.h"

namespace vexmoor {

void keep_indexed_logo(const char* path)
{
    free_indexed_logo();
    DATAFILE* object = load_object_as_stored(path, OBJ_TITLE_LOGO);
    if (!object) return;
    auto* logo = static_cast<BITMAP*>(object->dat);
    const BITMAP* loaded = data_bitmap(OBJ_TITLE_LOGO);
    if (object->type == DAT_BITMAP && bitmap_color_depth(logo) == 8 && logo->w == loaded->w && logo->h == loaded->h) {
        title.indexed_logo = logo;
        object->dat = nullptr;  // the picture is ours now; the rest of the object goes
    }
    unload_datafile_object(object);
}

void tint_title_logo()
{
    if (title.indexed_logo) blit(title.indexed_logo, data_bitmap(OBJ_TITLE_LOGO), 0, 0, 0, 0, title.indexed_logo->w, title.indexed_logo->h);
}

void free_indexed_logo()
{
    if (title.indexed_logo) destroy_bitmap(title.indexed_logo);
    title.indexed_logo = nullptr;
}

}  // namespace vexmoor
