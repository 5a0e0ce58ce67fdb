// fuzz_hiscore_file.cpp -- arbitrary bytes as the whole packed "hiscore.dat": the table must load them or
// start empty, draw, take a new score and save, never crash; whatever it saved must read back.
#include "fuzz/fuzz_support.h"
#include "hiscore/hiscore_file.h"
#include "hiscore/hiscore_table.h"

namespace {
BITMAP* canvas = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::start_library_in_scratch_folder();
    canvas = create_bitmap(640, 480);
    if (!canvas) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    fuzz::write_file(vexmoor::HISCORE_FILE_NAME, bytes, size);
    {
        vexmoor::HiscoreTable table;
        table.draw(canvas);
        table.insert("Fuzz", 1000);
    }  // saved here
    unsigned char saved[vexmoor::HISCORE_FILE_BYTES];
    if (!vexmoor::read_hiscore_file(saved)) std::abort();
    return 0;
}
