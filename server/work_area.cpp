// work_area.cpp -- an area is a folder "vexmoor-scores.XXXXXX" holding the file "lock", on which its
// server holds an exclusive flock; the kernel lets go of it when the process ends, however it ends.
#include "server/work_area.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace vexmoor::scores {

namespace {

namespace fs = std::filesystem;

constexpr const char AREA_PREFIX[] = "vexmoor-scores.";
constexpr const char OLD_FOLDER_PREFIX[] = "vexmoor-verify.";  // a work folder of an earlier version
constexpr const char LOCK_NAME[] = "lock";
constexpr auto YOUNG = std::chrono::minutes(1);  // an area this young may still be taking its lock

std::string temporary_folder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

bool young(const fs::path& path)
{
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    return !error && fs::file_time_type::clock::now() - written < YOUNG;
}

// Whether a running server holds the area's lock (or may be about to take it).
bool in_use(const fs::path& area)
{
    const int fd = open((area / LOCK_NAME).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return young(area);
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

}  // namespace

std::unique_ptr<WorkArea> WorkArea::make(std::string* why)
{
    std::string pattern = temporary_folder() + "/" + AREA_PREFIX + "XXXXXX";
    if (!mkdtemp(pattern.data())) {
        *why = "cannot make a work folder for the verifiers in " + temporary_folder();
        return nullptr;
    }
    const int lock = open((pattern + "/" + LOCK_NAME).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (lock >= 0) close(lock);
        std::error_code ignored;
        fs::remove_all(pattern, ignored);
        *why = "cannot lock the verifiers' work folder " + pattern;
        return nullptr;
    }
    return std::unique_ptr<WorkArea>(new WorkArea(pattern, lock));
}

WorkArea::~WorkArea()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    close(lock_);
}

int sweep_work_folders()
{
    int removed = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(temporary_folder(), error)) {
        const std::string name = entry.path().filename().string();
        std::error_code kind;
        if (!entry.is_directory(kind) || entry.is_symlink(kind)) continue;
        const bool area = name.starts_with(AREA_PREFIX), old = name.starts_with(OLD_FOLDER_PREFIX);
        if ((area && in_use(entry.path())) || (old && young(entry.path())) || (!area && !old)) continue;
        std::error_code ignored;
        if (fs::remove_all(entry.path(), ignored) > 0) removed++;
    }
    return removed;
}

}  // namespace vexmoor::scores
