// replay_files.cpp -- recordings on disk: reading a file whole, replacing one in a single step, and the
// replays folder with last.vxr and the best-<rank>.vxr files that follow the high-score table's rows.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "replay/replay_local.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr long MAX_FILE_BYTES = 64L << 20;  // far beyond a day of play; anything bigger is not ours
constexpr int BEST_RANKS = 10;

bool file_exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

bool read_recording_file(const char* path, Recording* recording, std::string* why)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        *why = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    std::size_t n;
    bool too_big = false;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (bytes.size() > static_cast<std::size_t>(MAX_FILE_BYTES)) {
            too_big = true;
            break;
        }
    }
    const bool read_error = std::ferror(f) != 0;
    std::fclose(f);
    if (read_error) {
        *why = "cannot be read (is it a folder?)";
        return false;
    }
    if (too_big) {
        *why = "is not a replay of this game (far too big)";
        return false;
    }
    return decode_recording(bytes.data(), bytes.size(), recording, why);
}

std::string last_replay_path() { return std::string(REPLAY_FOLDER) + "/last.vxr"; }

std::string best_replay_path(int rank) { return std::string(REPLAY_FOLDER) + "/best-" + std::to_string(rank) + ".vxr"; }

bool keep_best_replay(int row, const std::vector<std::uint8_t>& bytes)
{
    if (row < 0 || row >= BEST_RANKS) return false;
    const int rank = row + 1;
    for (int below = BEST_RANKS; below > rank; below--) {
        const std::string from = best_replay_path(below - 1);
        const std::string to = best_replay_path(below);
        if (file_exists(from))
            std::rename(from.c_str(), to.c_str());
        else
            std::remove(to.c_str());  // the row moving here has no recording: none may stay beside it
    }
    return replace_file(best_replay_path(rank).c_str(), bytes.data(), bytes.size(), 0644);
}

}  // namespace vexmoor
