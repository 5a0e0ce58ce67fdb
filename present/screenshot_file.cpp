// screenshot_file.cpp -- a copied frame made into a PNG file (libpng) in the screenshot folder: its colours
// scaled to 8 bits a component, its name from the time it was taken, written whole in one step and never
// over an earlier screenshot. Runs on the thread that writes screenshots, not the main thread.
// Built on the Allegro 4 game library.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/base.h"
#include "present/screenshot_file.h"
#include "present/screenshot_folder.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr int MAX_SAME_SECOND = 999;  // screenshots of one second before the folder counts as full
constexpr unsigned FOLDER_MODE = 0755;

// Why a file could not be written or named, in the player's words.
std::string failure_of(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return "the folder is not writable";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    default: return std::strerror(error);
    }
}

bool write_all(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Writes and syncs the bytes into a new file at path; errno says why when it fails.
bool write_synced(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool filled = write_all(fd, bytes) && fsync(fd) == 0;
    const int error = errno;
    const bool closed = close(fd) == 0;
    if (!filled) errno = error;
    return filled && closed;
}

// Gives the written temporary file the first free name of its second; errno says why when none is taken.
bool rename_to_free_name(const std::string& temporary, const std::string& folder, const std::tm& when,
                         std::string* path)
{
    for (int number = 1; number <= MAX_SAME_SECOND; number++) {
        *path = folder + "/" + screenshot_file_name(when, number);
        if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path->c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

}  // namespace

std::string screenshot_file_name(const std::tm& when, int number)
{
    char name[64];
    const std::size_t length = std::strftime(name, sizeof name, "%Y-%m-%d %H-%M-%S", &when);
    std::string file(name, length);
    if (number > 1) file += " (" + std::to_string(number) + ")";
    return file + ".png";
}

std::vector<std::uint8_t> frame_rgb(BITMAP* frame)
{
    const int depth = bitmap_color_depth(frame);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(frame->w) * frame->h * 3);
    for (int y = 0; y < frame->h; y++) {
        for (int x = 0; x < frame->w; x++) {
            const int colour = getpixel(frame, x, y);
            rgb.push_back(static_cast<std::uint8_t>(getr_depth(depth, colour)));
            rgb.push_back(static_cast<std::uint8_t>(getg_depth(depth, colour)));
            rgb.push_back(static_cast<std::uint8_t>(getb_depth(depth, colour)));
        }
    }
    return rgb;
}

std::vector<std::uint8_t> encode_png(const std::vector<std::uint8_t>& rgb, int width, int height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> png(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = png.size();
    const bool encoded = png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    png.resize(encoded ? size : 0);
    return png;
}

SavedScreenshot write_new_screenshot(const std::string& folder, const std::tm& when,
                                     const std::vector<std::uint8_t>& png)
{
    // Hidden, and one per process: this process writes one screenshot at a time.
    const std::string temporary = folder + "/.screenshot." + std::to_string(getpid()) + ".new";
    unlink(temporary.c_str());  // a dead writer's that had the same process id
    SavedScreenshot saved;
    if (!write_synced(temporary, png) || !rename_to_free_name(temporary, folder, when, &saved.path)) {
        saved.failure = failure_of(errno);
        saved.path.clear();
        unlink(temporary.c_str());
        return saved;
    }
    sync_folder(folder.c_str());  // the file is in place either way; this makes its name last
    return saved;
}

SavedScreenshot save_screenshot(BITMAP* frame, std::time_t taken)
{
    const std::string folder = screenshot_folder();
    if (folder.empty()) return {"", "no home folder to put it in"};
    if (!make_folders(folder.c_str(), FOLDER_MODE)) return {"", "the folder " + folder + " cannot be made"};
    const std::vector<std::uint8_t> png = encode_png(frame_rgb(frame), frame->w, frame->h);
    if (png.empty()) return {"", "the picture could not be encoded"};
    std::tm when{};
    localtime_r(&taken, &when);
    return write_new_screenshot(folder, when, png);
}

}  // namespace vexmoor
