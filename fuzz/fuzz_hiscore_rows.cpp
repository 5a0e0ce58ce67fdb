// fuzz_hiscore_rows.cpp -- arbitrary contents for the 680 unpacked bytes of "hiscore.dat", written as a
// well-packed file: names without terminators, any scores in any order. Loading, drawing, inserting and
// saving must never crash, and the saved table must be sorted and hold the new score when it qualified.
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
    unsigned char rows[vexmoor::HISCORE_FILE_BYTES] = {};
    std::memcpy(rows, bytes, size < sizeof rows ? size : sizeof rows);
    if (!vexmoor::write_hiscore_file(rows)) std::abort();
    unsigned char saved[vexmoor::HISCORE_FILE_BYTES];
    fuzz::hiscore_round(saved);
    vexmoor::HiscoreEntry entries[vexmoor::HISCORE_ROWS];
    vexmoor::decode_hiscore_rows(saved, entries);
    for (const vexmoor::HiscoreEntry& entry : entries) {
        if (!std::memchr(entry.name, 0, sizeof entry.name)) std::abort();  // every name terminated
    }
    return 0;
}
