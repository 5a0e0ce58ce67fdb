// fuzz_data_file.cpp -- arbitrary bytes offered as "demo.dat": loading them and checking the objects must
// end in a loaded file or a refusal, never a crash.
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "shell/data_check.h"

namespace {
char data_path[] = "/tmp/vexmoor-fuzz-data-XXXXXX";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(16);
    const int fd = mkstemp(data_path);
    if (fd < 0) std::abort();
    close(fd);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    std::FILE* file = std::fopen(data_path, "wb");
    if (!file) std::abort();
    std::fwrite(bytes, 1, size, file);
    std::fclose(file);
    if (DATAFILE* data = load_datafile(data_path)) {
        char problem[160];
        vexmoor::check_data_file(data, problem, sizeof problem);
        unload_datafile(data);
    }
    return 0;
}
