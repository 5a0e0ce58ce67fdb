// fuzz_hiscore_rows.cpp -- arbitrary contents for the unpacked bytes of "hiscore.dat" (the rows and their
// recordings), written as a well-packed file: names without terminators, any scores in any order, any
// recordings' part. Loading, drawing, inserting and saving must never crash, and every saved name must be
// terminated.
#include <cstring>

#include "fuzz/fuzz_hiscore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::start_library_in_scratch_folder();
    fuzz::hiscore_canvas();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    unsigned char file[vexmoor::HISCORE_FILE_BYTES] = {};
    std::memcpy(file, bytes, size < sizeof file ? size : sizeof file);
    if (!vexmoor::write_hiscore_file(file)) std::abort();
    unsigned char saved[vexmoor::HISCORE_FILE_BYTES];
    fuzz::hiscore_round(saved);
    vexmoor::HiscoreEntry entries[vexmoor::HISCORE_ROWS];
    vexmoor::decode_hiscore_rows(saved, entries);
    for (const vexmoor::HiscoreEntry& entry : entries) {
        if (!std::memchr(entry.name, 0, sizeof entry.name)) std::abort();  // every name terminated
    }
    return 0;
}
