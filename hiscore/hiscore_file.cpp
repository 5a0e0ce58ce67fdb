// hiscore_file.cpp -- reading and writing "hiscore.dat": the row and recording layout, the packed and
// scrambled file, why a read failed, the replace-by-rename that keeps the previous file whole when a save
// fails half-way, and moving a file that does not load out of the way of the next save.
// Built on the Allegro 4 game library.
#include "hiscore/hiscore_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/base.h"
#include "shell/shell.h"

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

// Reads the packed file at path with the password already set; true when exactly HISCORE_FILE_BYTES came
// out of it without an error. What a save checks its new file with.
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
// counts as much as the error flag before it. A replacement's writer: bytes holds HISCORE_FILE_BYTES.
bool write_packed(const char* path, const void* bytes)
{
    PACKFILE* f = pack_fopen(path, "wp");
    if (!f) return false;
    const long put = pack_fwrite(bytes, HISCORE_FILE_BYTES, f);
    const bool failed = pack_ferror(f) != 0;
    const bool closed = pack_fclose(f) == 0;
    return put == HISCORE_FILE_BYTES && !failed && closed;
}

// The close does not report every failed write of the library's buffers (a full disk among them), so
// the new file is read back and compared before it is trusted.
bool written_file_matches(const char* path, const void* bytes)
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
        put_le32(row + HISCORE_NAME_SIZE, static_cast<std::uint32_t>(entries[r].score));
    }
}

void decode_hiscore_rows(const unsigned char* bytes, HiscoreEntry* entries)
{
    for (int r = 0; r < HISCORE_ROWS; r++) {
        const unsigned char* row = bytes + r * HISCORE_ROW_BYTES;
        HiscoreEntry& entry = entries[r];
        std::memcpy(entry.name, row, HISCORE_NAME_SIZE);
        if (!std::memchr(entry.name, 0, HISCORE_NAME_SIZE)) entry.name[HISCORE_NAME_SIZE - 1] = '\0';
        entry.score = static_cast<std::int32_t>(get_le32(row + HISCORE_NAME_SIZE));
    }
}

void encode_hiscore_recordings(const std::uint64_t* recordings, unsigned char* bytes)
{
    std::memcpy(bytes, HISCORE_RECORDINGS_TAG, sizeof HISCORE_RECORDINGS_TAG);
    for (int r = 0; r < HISCORE_ROWS; r++) put_le64(bytes + sizeof HISCORE_RECORDINGS_TAG + 8 * r, recordings[r]);
}

bool decode_hiscore_recordings(const unsigned char* bytes, long size, std::uint64_t* recordings)
{
    const bool tagged = size >= HISCORE_RECORDINGS_BYTES &&
                        std::memcmp(bytes, HISCORE_RECORDINGS_TAG, sizeof HISCORE_RECORDINGS_TAG) == 0;
    for (int r = 0; r < HISCORE_ROWS; r++)
        recordings[r] = tagged ? get_le64(bytes + sizeof HISCORE_RECORDINGS_TAG + 8 * r) : 0;
    return tagged;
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

int open_file(const char* path, int flags) { return ::open(path, flags | O_CLOEXEC); }

// More than the library ever reads to unpack the table: bytes past it are not read at all.
constexpr long MOST_BYTES_READ = 64 * 1024;

// Reads the file at path from its start with the system calls: 0 when every byte up to its end (or up to
// MOST_BYTES_READ) came, otherwise the errno of the refusal (ENOENT: there is no such file).
int read_through(const char* path)
{
    const int fd = hiscore_file_calls.open(path, O_RDONLY);
    if (fd < 0) return errno;
    unsigned char chunk[4096];
    long total = 0;
    int failure = 0;
    while (total < MOST_BYTES_READ) {
        const ssize_t got = hiscore_file_calls.read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failure = errno;
        if (got <= 0) break;
        total += got;
    }
    close(fd);
    return failure;
}

// Where the library's open failed: the file vanished since it was read through, the system refused it this
// time, or (EDOM) it is not a packed file under this password.
HiscoreReadResult library_open_failure(int error)
{
    if (error == ENOENT) return {HiscoreRead::MISSING, 0, 0};
    if (error == EDOM || error == 0) return {HiscoreRead::DAMAGED, 0, 0};
    return {HiscoreRead::REFUSED, error, 0};
}

// Unpacks the file at path with the password set: the library reads only as far as the table goes.
HiscoreReadResult unpack_file(const char* path, unsigned char* bytes)
{
    HiscorePasswordScope password;
    *allegro_errno = 0;
    PACKFILE* f = pack_fopen(path, "rp");
    if (!f) return library_open_failure(*allegro_errno);
    const long got = pack_fread(bytes, HISCORE_FILE_BYTES, f);
    const bool failed = pack_ferror(f) != 0;  // a read error; damaged contents only come out short
    pack_fclose(f);
    if (failed) return {HiscoreRead::REFUSED, EIO, 0};
    if (got < HISCORE_ROWS_BYTES) return {HiscoreRead::DAMAGED, 0, 0};
    return {HiscoreRead::LOADED, 0, got};
}

}  // namespace

const HiscoreFileCalls SYSTEM_HISCORE_FILE_CALLS = {open_file, ::read, rename_without_replacing};
HiscoreFileCalls hiscore_file_calls = SYSTEM_HISCORE_FILE_CALLS;

int set_aside_damaged_hiscore_file(std::string* kept)
{
    for (int n = 0; n < HISCORE_UNREADABLE_NAMES; n++) {
        std::string name = HISCORE_UNREADABLE_NAME;
        if (n > 0) name += "." + std::to_string(n);
        const int failure = hiscore_file_calls.rename_noreplace(HISCORE_FILE_NAME, name.c_str());
        if (failure == 0) {
            sync_folder(".");
            *kept = name;
            return 0;
        }
        if (failure != EEXIST) return failure;
    }
    return EEXIST;
}

HiscoreReadResult read_hiscore_file(unsigned char* bytes)
{
    const int refusal = read_through(HISCORE_FILE_NAME);
    if (refusal == ENOENT) return {HiscoreRead::MISSING, 0, 0};
    if (refusal != 0) return {HiscoreRead::REFUSED, refusal, 0};
    return unpack_file(HISCORE_FILE_NAME, bytes);
}

bool write_hiscore_file(const unsigned char* bytes)
{
    HiscorePasswordScope password;
    return replace_file_written_by(HISCORE_FILE_NAME, write_packed, written_file_matches, bytes);
}

}  // namespace vexmoor
