// fuzz_support.h -- what the fuzz targets share: the library started without a screen, and a private
// scratch folder whose files stand in for the game's own input files.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz {

// Starts the library without graphics, sound or input, in 16-bit colour, and moves into the scratch
// folder named by FUZZ_SCRATCH (the current folder when unset) so that relative file names
// ("hiscore.dat") land there.
inline void start_library_in_scratch_folder()
{
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(16);
    const char* folder = std::getenv("FUZZ_SCRATCH");
    if (folder && chdir(folder) != 0) std::abort();
}

// Replaces the file at path with exactly the given bytes.
inline void write_file(const char* path, const std::uint8_t* bytes, std::size_t size)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file) std::abort();
    if (size && std::fwrite(bytes, 1, size, file) != size) std::abort();
    if (std::fclose(file) != 0) std::abort();
}

}  // namespace fuzz
