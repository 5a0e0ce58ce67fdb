// fuzz_hiscore_file.cpp -- arbitrary bytes as the whole packed "hiscore.dat": the table must load them or
// start empty, draw, take a new score and save, never crash; whatever it saved must read back.
#include "fuzz/fuzz_hiscore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::start_library_in_scratch_folder();
    fuzz::hiscore_canvas();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    fuzz::write_file(vexmoor::HISCORE_FILE_NAME, bytes, size);
    unsigned char saved[vexmoor::HISCORE_FILE_BYTES];
    fuzz::hiscore_round(saved);
    return 0;
}
