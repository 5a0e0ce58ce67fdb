// replay_files.cpp -- recordings on disk: reading a file whole, and where the replays folder keeps
// last.vxr and the best-<rank>.vxr files that follow the high-score table's rows.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "replay/replay.h"
#include "replay/replay_files.h"
#include "replay/replay_format.h"

namespace vexmoor {

namespace {

constexpr long MAX_FILE_BYTES = 64L << 20;  // far beyond a day of play; anything bigger is not ours

}  // namespace

WholeFile read_whole_file(const char* path, std::vector<std::uint8_t>* bytes, int* error)
{
    bytes->clear();
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        *error = errno;
        return WholeFile::CANNOT_OPEN;
    }
    std::uint8_t chunk[4096];
    std::size_t n;
    WholeFile result = WholeFile::READ;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        bytes->insert(bytes->end(), chunk, chunk + n);
        if (bytes->size() > static_cast<std::size_t>(MAX_FILE_BYTES)) {
            result = WholeFile::TOO_BIG;
            break;
        }
    }
    if (result == WholeFile::READ && std::ferror(f)) {
        *error = errno;
        result = WholeFile::CANNOT_READ;
    }
    std::fclose(f);
    return result;
}

bool read_recording_file(const char* path, Recording* recording, std::string* why)
{
    std::vector<std::uint8_t> bytes;
    int error = 0;
    switch (read_whole_file(path, &bytes, &error)) {
    case WholeFile::CANNOT_OPEN: *why = std::string("cannot be opened (") + std::strerror(error) + ")"; return false;
    case WholeFile::CANNOT_READ: *why = "cannot be read (is it a folder?)"; return false;
    case WholeFile::TOO_BIG: *why = "is not a replay of this game (far too big)"; return false;
    case WholeFile::READ: break;
    }
    return decode_recording(bytes.data(), bytes.size(), recording, why);
}

std::string last_replay_path() { return std::string(REPLAY_FOLDER) + "/last.vxr"; }

std::string best_replay_path(int rank) { return std::string(REPLAY_FOLDER) + "/best-" + std::to_string(rank) + ".vxr"; }

}  // namespace vexmoor
