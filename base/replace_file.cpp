// replace_file.cpp -- every file written through here is replaced in one step: the new contents go to a
// temporary file beside it that carries the writer's process id, are synced, and the temporary file is
// renamed over the old one, and the folder synced so the rename lasts. A crash leaves the old file or the
// new one, never half of either; the next replacement sweeps the temporary files of writers that died, and
// a process ended at once by a quit signal takes the temporary file of a replacement under way with it.
// Also makes the folders the files go in.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "base/base.h"
#include "base/replace_file.h"

namespace vexmoor {

namespace {

constexpr char TEMPORARY_SUFFIX[] = ".new";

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

struct Bytes {
    const void* data;
    std::size_t size;
    unsigned mode;
};

bool write_bytes(const char* path, const void* context)
{
    const Bytes& bytes = *static_cast<const Bytes*>(context);
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(bytes.mode));
    if (fd < 0) return false;
    bool written = fchmod(fd, static_cast<mode_t>(bytes.mode)) == 0 &&  // the mode exactly, whatever the umask
                   write_all(fd, static_cast<const unsigned char*>(bytes.data), bytes.size);
    written = close(fd) == 0 && written;
    return written;
}

// Forces the file's (or folder's) contents onto the disk.
bool sync_path(const char* path, int flags)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) return false;
    const bool synced = replace_file_calls.fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

std::string folder_of(const char* path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

// The process id in the name of a replacement's temporary file for the file named `name`
// ("<name>.<pid>.new"); 0 when it is not one.
long writer_of(std::string_view entry, std::string_view name)
{
    if (!entry.starts_with(name) || !entry.ends_with(TEMPORARY_SUFFIX)) return 0;
    entry.remove_prefix(name.size());
    entry.remove_suffix(sizeof TEMPORARY_SUFFIX - 1);
    if (entry.size() < 2 || entry[0] != '.') return 0;
    long pid = 0;
    const auto [end, error] = std::from_chars(entry.data() + 1, entry.data() + entry.size(), pid);
    return error == std::errc() && end == entry.data() + entry.size() && pid > 0 ? pid : 0;
}

}  // namespace

const ReplaceFileCalls SYSTEM_REPLACE_FILE_CALLS = {::fsync, std::rename};
ReplaceFileCalls replace_file_calls = SYSTEM_REPLACE_FILE_CALLS;

std::string replacement_name(const char* path)
{
    return std::string(path) + "." + std::to_string(getpid()) + TEMPORARY_SUFFIX;
}

void remove_stale_replacements(const char* path)
{
    const std::string folder = folder_of(path);
    const std::string name = std::filesystem::path(path).filename().string();
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const long pid = writer_of(entry->d_name, name);
        if (pid == 0 || pid == getpid()) continue;
        if (kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH) unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

bool replace_file_written_by(const char* path, FileWriter writer, FileWriter check, const void* context)
{
    const std::string name = replacement_name(path);
    if (name.size() >= sizeof temporary) return false;
    remove_stale_replacements(path);
    std::memcpy(temporary, name.c_str(), name.size() + 1);
    unlink(temporary);  // a file of this process's id is a dead writer's that had the same id
    unfinished = true;
    const bool replaced = writer(temporary, context) && sync_path(temporary, 0) &&
                          (!check || check(temporary, context)) && replace_file_calls.rename(temporary, path) == 0;
    if (!replaced) unlink(temporary);  // a file only: never a folder of the same name
    unfinished = false;
    // Makes the rename itself last. The new file is in place either way, so a folder that cannot be synced
    // does not make the replacement fail.
    if (replaced) sync_folder(folder_of(path).c_str());
    return replaced;
}

bool replace_file(const char* path, const void* data, std::size_t size, unsigned mode)
{
    const Bytes bytes{data, size, mode};
    return replace_file_written_by(path, write_bytes, nullptr, &bytes);
}

bool sync_folder(const char* folder) { return sync_path(folder, O_DIRECTORY); }

void remove_unfinished_replacement()
{
    if (unfinished) unlink(temporary);
}

bool make_folders(const char* path, unsigned mode)
{
    std::error_code error;
    std::filesystem::path made;
    for (const std::filesystem::path& part : std::filesystem::path(path)) {
        made /= part;
        if (std::filesystem::create_directory(made, error))
            std::filesystem::permissions(made, static_cast<std::filesystem::perms>(mode), error);
        if (error) return false;
    }
    return std::filesystem::is_directory(made, error);
}

}  // namespace vexmoor
