// hiscore_file.cpp -- reading and writing "hiscore.dat": the row layout, the packed and scrambled file, the
// replace-by-rename that keeps the previous file whole when a save fails half-way, and moving a file that
// does not load out of the way of the next save.
// Built on the Allegro 4 game library.
#include "hiscore/hiscore_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <cstdio>
#include <cstring>

namespace vexmoor {

namespace {

// Sets the packfile password for as long as the scope lasts; every way out clears it again, so files
// opened later by other parts of the game are read unscrambled.
class HiscorePasswordScope {
public:
    HiscorePasswordScope() { packfile_password(hiscore_password()); }
    ~HiscorePasswordScope() { packfile_password(nullptr); }
    HiscorePasswordScope(const HiscorePasswordScope&) = delete;
    HiscorePasswordScope& operator=(const HiscorePasswordScope&) = delete;
};

void put_le32(unsigned char* p, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

std::int32_t get_le32(const unsigned char* p)
{
    const std::uint32_t v = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                            std::uint32_t{p[3]} << 24;
    return static_cast<std::int32_t>(v);
}

// Reads the packed file at path with the password already set; true when exactly 680 bytes came out of
// it without an error (longer files are read up to their first 680 bytes).
bool read_packed(const char* path, unsigned char* bytes)
{
    PACKFILE* f = pack_fopen(path, "rp");
    if (!f) return false;
    const long got = pack_fread(bytes, HISCORE_FILE_BYTES, f);
    const bool failed = pack_ferror(f) != 0;
    pack_fclose(f);
    return !failed && got == HISCORE_FILE_BYTES;
}

// The library compresses and writes the data only when the file is closed, so the result of the close
// counts as much as the error flag before it.
bool write_packed(const char* path, const unsigned char* bytes)
{
    PACKFILE* f = pack_fopen(path, "wp");
    if (!f) return false;
    const long put = pack_fwrite(bytes, HISCORE_FILE_BYTES, f);
    const bool failed = pack_ferror(f) != 0;
    const bool closed = pack_fclose(f) == 0;
    return put == HISCORE_FILE_BYTES && !failed && closed;
}

// Forces the file's data onto the disk before it may replace the old one.
bool sync_file(const char* path)
{
    const int fd = open(path, O_RDONLY);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

// Makes the rename itself last; a folder that cannot be synced does not make the save fail.
void sync_working_folder()
{
    const int fd = open(".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The close does not report every failed write of the library's buffers (a full disk among them), so
// the new file is read back and compared before it is trusted.
bool written_file_matches(const char* path, const unsigned char* bytes)
{
    unsigned char check[HISCORE_FILE_BYTES];
    return read_packed(path, check) && std::memcmp(check, bytes, HISCORE_FILE_BYTES) == 0;
}

}  // namespace

const char* hiscore_password() { return get_config_string("hiscore", "password", HISCORE_DEFAULT_PASSWORD); }

void encode_hiscore_rows(const HiscoreEntry* entries, unsigned char* bytes)
{
    for (int r = 0; r < HISCORE_ROWS; r++) {
        unsigned char* row = bytes + r * HISCORE_ROW_BYTES;
        std::memcpy(row, entries[r].name, HISCORE_NAME_SIZE);
        put_le32(row + HISCORE_NAME_SIZE, entries[r].score);
    }
}

void decode_hiscore_rows(const unsigned char* bytes, HiscoreEntry* entries)
{
    for (int r = 0; r < HISCORE_ROWS; r++) {
        const unsigned char* row = bytes + r * HISCORE_ROW_BYTES;
        HiscoreEntry& entry = entries[r];
        std::memcpy(entry.name, row, HISCORE_NAME_SIZE);
        if (!std::memchr(entry.name, 0, HISCORE_NAME_SIZE)) entry.name[HISCORE_NAME_SIZE - 1] = '\0';
        entry.score = get_le32(row + HISCORE_NAME_SIZE);
    }
}

std::string hiscore_temp_name()
{
    return std::string(HISCORE_FILE_NAME) + "." + std::to_string(getpid()) + ".new";
}

// Whether name is the temporary file of a save ("hiscore.dat.<pid>.new"); its writer's pid in *pid.
bool parse_hiscore_temp_name(const char* name, long* pid)
{
    const std::size_t prefix = std::strlen(HISCORE_FILE_NAME);
    if (std::strncmp(name, HISCORE_FILE_NAME, prefix) != 0 || name[prefix] != '.') return false;
    char* end = nullptr;
    errno = 0;
    *pid = std::strtol(name + prefix + 1, &end, 10);
    return errno == 0 && end != name + prefix + 1 && *pid > 0 && std::strcmp(end, ".new") == 0;
}

void remove_stale_hiscore_temps()
{
    DIR* folder = opendir(".");
    if (!folder) return;
    while (const dirent* entry = readdir(folder)) {
        long pid = 0;
        if (!parse_hiscore_temp_name(entry->d_name, &pid) || pid == getpid()) continue;
        if (kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH) unlink(entry->d_name);
    }
    closedir(folder);
}

bool hiscore_file_present()
{
    struct stat status;
    return lstat(HISCORE_FILE_NAME, &status) == 0 && !S_ISDIR(status.st_mode);
}

namespace {

// Renames from to to unless something already holds to: 0 when moved, else the reason (EEXIST when the
// name is taken). Where the file system cannot refuse to replace in the rename itself, a hard link does
// the same; where it has no hard links either, the name is looked at first.
int rename_without_replacing(const char* from, const char* to)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (link(from, to) == 0) return unlink(from) == 0 ? 0 : errno;
    if (errno == EEXIST) return EEXIST;
    struct stat status;
    if (lstat(to, &status) == 0) return EEXIST;
    return std::rename(from, to) == 0 ? 0 : errno;
}

}  // namespace

std::string set_aside_unreadable_hiscore_file()
{
    for (int n = 0; n < HISCORE_UNREADABLE_NAMES; n++) {
        std::string name = HISCORE_UNREADABLE_NAME;
        if (n > 0) name += "." + std::to_string(n);
        const int failure = rename_without_replacing(HISCORE_FILE_NAME, name.c_str());
        if (failure == 0) {
            sync_working_folder();
            return name;
        }
        if (failure != EEXIST) return std::string();
    }
    return std::string();
}

bool read_hiscore_file(unsigned char* bytes)
{
    HiscorePasswordScope password;
    return read_packed(HISCORE_FILE_NAME, bytes);
}

bool write_hiscore_file(const unsigned char* bytes)
{
    remove_stale_hiscore_temps();
    const std::string temp = hiscore_temp_name();
    bool ok;
    {
        HiscorePasswordScope password;
        ok = write_packed(temp.c_str(), bytes) && sync_file(temp.c_str()) && written_file_matches(temp.c_str(), bytes);
    }
    if (ok) ok = std::rename(temp.c_str(), HISCORE_FILE_NAME) == 0;
    if (!ok) {
        unlink(temp.c_str());  // a file only: never a folder of the same name
        return false;
    }
    sync_working_folder();
    return true;
}

}  // namespace vexmoor
