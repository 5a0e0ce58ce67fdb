// data_object.cpp -- one object of a data file read again on its own, its 8-bit pictures kept in 8 bits,
// for the rare use that needs a picture as stored rather than as the loader converted it.
// Built on the Allegro 4 game library.
#include "shell/shell.h"

namespace vexmoor {

DATAFILE* load_object_as_stored(const char* path, int index)
{
    DATAFILE_INDEX* file_index = create_datafile_index(path);
    if (!file_index) return nullptr;
    const int conversion = get_color_conversion();
    set_color_conversion(conversion & ~COLORCONV_EXPAND_256);
    DATAFILE* object = load_datafile_object_indexed(file_index, index);
    set_color_conversion(conversion);
    destroy_datafile_index(file_index);
    return object;
}

}  // namespace vexmoor
