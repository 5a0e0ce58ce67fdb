// video_library.cpp -- the videos' folder: file names, the rename that puts a video in place (file and
// folder synced, so that after a crash a name holds a whole video or nothing), and the sweeps at start.
#include "server/video_library.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vexmoor::scores {

namespace {

namespace fs = std::filesystem;

// Both video_name, which cuts the hash to this length, and video_name_id, which insists on it,
// depend on this value; changing it makes the videos already in the folder unrecognisable to
// sweep_orphans.
constexpr std::size_t HASH_DIGITS = 16;
constexpr const char VIDEO_SUFFIX[] = ".webm";
constexpr const char RENDER_MARK[] = ".render-";  // in a temporary's name, before its process's id

// A read-only descriptor is enough for fsync on Linux, so the same helper serves a finished file
// and, with O_DIRECTORY, the folder whose entries a rename changed.
bool sync_path(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// Whether process pid may still be running on this machine (one of another user's counts as running).
bool running(long pid) { return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM); }

}  // namespace

std::string default_video_folder(const std::string& database)
{
    if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
        // The error_code form does not throw when the current folder cannot be read; the path then
        // stays relative, "./videos".
        std::error_code error;
        const fs::path here = fs::current_path(error);
        return ((error ? fs::path(".") : here) / "videos").string();
    }
    return database + "-videos";
}

std::string video_name(const ScoreRow& row)
{
    // Row 12 with a hash starting 0123456789abcdef gives "12-0123456789abcdef.webm".
    return std::to_string(row.id) + "-" + row.hash.substr(0, HASH_DIGITS) + VIDEO_SUFFIX;
}

std::optional<std::int64_t> video_name_id(const std::string& name)
{
    // The length check fixes where each part lies, so the loop below cannot run past the name: for
    // id 12 that is 2 + 1 + 16 + 5 = 24 characters.
    const std::size_t dash = name.find('-');
    if (dash == std::string::npos || !name.ends_with(VIDEO_SUFFIX) ||
        name.size() != dash + 1 + HASH_DIGITS + std::strlen(VIDEO_SUFFIX))
        return std::nullopt;
    std::int64_t id = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + dash, id);
    // An id too large for 64 bits sets ec, stray characters before the dash leave end short of it,
    // and an empty id is an error as well.
    if (ec != std::errc() || end != name.data() + dash || id <= 0) return std::nullopt;
    for (std::size_t i = dash + 1; i < dash + 1 + HASH_DIGITS; i++)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    return id;
}

bool VideoLibrary::prepare(std::string* why) const
{
    std::error_code error;
    fs::create_directories(folder_, error);
    // A failed create_directories short-circuits, so its error survives for the message; otherwise
    // is_directory overwrites error, and a plain file of that name is reported as "not a folder".
    if (error || !fs::is_directory(folder_, error)) {
        *why = "cannot make the videos' folder " + folder_ + ": " + (error ? error.message() : "not a folder");
        return false;
    }
    // This also narrows a folder that existed before, which create_directories leaves as it was.
    chmod(folder_.c_str(), 0700);
    if (access(folder_.c_str(), W_OK) != 0) {
        *why = "cannot write the videos' folder " + folder_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string VideoLibrary::path_of(const ScoreRow& row) const { return folder_ + "/" + video_name(row); }

bool VideoLibrary::has(const ScoreRow& row) const
{
    struct stat st {};
    // A folder or device under the video's name does not count as a video.
    return stat(path_of(row).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string VideoLibrary::temporary_of(const ScoreRow& row, long pid) const
{
    // The suffix is taken off and put back after the process id, as in
    // ".12-0123456789abcdef.render-4242.webm", so the temporary still ends in ".webm". Lying in
    // the same folder, it can be renamed without crossing file systems.
    std::string name = video_name(row);
    name.resize(name.size() - std::strlen(VIDEO_SUFFIX));
    return folder_ + "/." + name + RENDER_MARK + std::to_string(pid) + VIDEO_SUFFIX;
}

bool VideoLibrary::publish(const std::string& temporary, const ScoreRow& row, std::string* why) const
{
    const std::string path = path_of(row);
    // The contents must reach the disk before the rename; the other way round, a crash could leave
    // the final name on an incomplete file.
    if (!sync_path(temporary, O_RDONLY) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        *why = std::string("the video could not be put in place: ") + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    // A failure here still returns true but fills why, so a caller has to look at why after a
    // success too.
    if (!sync_path(folder_, O_RDONLY | O_DIRECTORY)) {
        // The video is in place; only the rename's lasting through a power cut is in doubt.
        *why = std::string("the videos' folder could not be synced: ") + std::strerror(errno);
    }
    return true;
}

bool VideoLibrary::remove(const ScoreRow& row) const { return std::remove(path_of(row).c_str()) == 0; }

int VideoLibrary::sweep_temporaries() const
{
    int removed = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        const std::size_t mark = name.find(RENDER_MARK);
        if (!name.starts_with(".") || mark == std::string::npos) continue;
        long pid = 0;
        const char* digits = name.data() + mark + std::strlen(RENDER_MARK);
        // Parsing stops at the first character that is no digit, so ".render-4242.webm.4250.new"
        // also yields 4242. Without digits pid stays 0, which running() denies, and the file is
        // removed.
        std::from_chars(digits, name.data() + name.size(), pid);
        // This process counts as running too, so the sweep can go on beside its own renders.
        if (running(pid)) continue;
        std::error_code ignored;
        if (fs::remove(entry.path(), ignored)) removed++;
    }
    return removed;
}

int VideoLibrary::sweep_orphans(const std::function<std::optional<ScoreRow>(std::int64_t)>& row_of) const
{
    int removed = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        const std::optional<std::int64_t> id = video_name_id(name);
        // Files that do not have the form of a video's name, temporaries among them, are left
        // alone.
        if (!id) continue;
        const std::optional<ScoreRow> row = row_of(*id);
        // Comparing whole names catches an id that now belongs to another recording, since the
        // hash part then differs. An exception from row_of ends the sweep and reaches the caller.
        if (row && video_name(*row) == name) continue;
        std::error_code ignored;
        if (fs::remove(entry.path(), ignored)) removed++;
    }
    return removed;
}

int VideoLibrary::open(const ScoreRow& row, std::uint64_t* size) const
{
    const int fd = ::open(path_of(row).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // Asking the descriptor rather than the path ties type and size to the file actually opened,
    // even if a rename replaces the name meanwhile. On success the caller must close the
    // descriptor.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    *size = std::uint64_t(st.st_size);
    return fd;
}

}  // namespace vexmoor::scores
