// replace_file.cpp -- replaces a small file in one step: the new bytes go to a temporary file beside it,
// are synced, and the temporary file is renamed over the old one, so a crash leaves the old file or the
// new one, never half of either.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "shell/shell.h"

namespace vexmoor {

namespace {

bool write_all(int fd, const unsigned char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

bool replace_file(const char* path, const void* data, std::size_t size, unsigned mode)
{
    char temporary[PATH_MAX];
    if (std::snprintf(temporary, sizeof temporary, "%s.XXXXXX", path) >= static_cast<int>(sizeof temporary))
        return false;
    const int fd = mkstemp(temporary);
    if (fd < 0) return false;
    bool written = fchmod(fd, static_cast<mode_t>(mode)) == 0 && write_all(fd, static_cast<const unsigned char*>(data), size) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (written && std::rename(temporary, path) == 0) return true;
    unlink(temporary);
    return false;
}

}  // namespace vexmoor
