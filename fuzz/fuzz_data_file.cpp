// fuzz_data_file.cpp -- arbitrary bytes offered as "demo.dat", taken the way the game takes its data file
// at start-up: the structure check first, then the library's loader and the object check. Every input
// must end in a loaded file or a refusal, never a crash or a runaway allocation.
#include "fuzz/fuzz_support.h"
#include "program/data_check.h"
#include "program/data_walk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::start_library_in_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    fuzz::write_file("demo.dat", bytes, size);
    char problem[160];
    if (!vexmoor::check_data_file_structure("demo.dat", problem, sizeof problem)) return 0;
    if (DATAFILE* data = load_datafile("demo.dat")) {
        vexmoor::check_data_file(data, problem, sizeof problem);
        unload_datafile(data);
    }
    return 0;
}
