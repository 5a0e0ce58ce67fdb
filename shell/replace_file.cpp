// replace_file.cpp -- replaces a small file in one step: the new bytes go to a temporary file beside it,
// are synced, and the temporary file is renamed over the old one, so a crash leaves the old file or the
// new one, never half of either. A process ended at once by a quit signal also takes the temporary file
// of a replacement under way with it.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "shell/shell.h"
#include "shell/shell_local.h"

namespace vexmoor {

namespace {

// The temporary file of the replacement under way. Only the main thread replaces files, one at a time, and
// it writes the name only while unfinished is false: a signal handler that sees it true reads the name of
// the file being written.
char temporary[PATH_MAX];
std::atomic<bool> unfinished{false};
static_assert(std::atomic<bool>::is_always_lock_free);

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

// Writes the bytes to a new temporary file beside the one to replace, named in temporary, and syncs it.
// False when a step failed; *created tells whether the file exists (and must then be removed).
bool write_temporary(const void* data, std::size_t size, unsigned mode, bool* created)
{
    const int fd = mkstemp(temporary);
    *created = fd >= 0;
    if (fd < 0) return false;
    unfinished = true;  // only now: a name mkstemp tried and found taken belongs to someone else
    bool written = fchmod(fd, static_cast<mode_t>(mode)) == 0 &&
                   write_all(fd, static_cast<const unsigned char*>(data), size) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    return written;
}

}  // namespace

bool replace_file(const char* path, const void* data, std::size_t size, unsigned mode)
{
    if (std::snprintf(temporary, sizeof temporary, "%s.XXXXXX", path) >= static_cast<int>(sizeof temporary))
        return false;
    bool created = false;
    const bool replaced = write_temporary(data, size, mode, &created) && std::rename(temporary, path) == 0;
    if (created && !replaced) unlink(temporary);
    unfinished = false;
    return replaced;
}

void remove_unfinished_replacement()
{
    if (unfinished) unlink(temporary);
}

}  // namespace vexmoor
