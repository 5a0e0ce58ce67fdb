// hiscore_file.h -- the high-score file "hiscore.dat": the layout of the ten rows and their recordings, and
// the library's packed, password-scrambled file that holds it, replaced whole on every save; telling a
// missing file, one whose contents do not load and one the system refuses to read apart; and moving a file
// that does not load aside, never replacing it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/base.h"
#include "hiscore/hiscore_table.h"
#include "shell/shell.h"

namespace vexmoor {

constexpr int HISCORE_ROW_BYTES = 68;  // 64 bytes of name, then the score as signed 32-bit little-endian
constexpr int HISCORE_ROWS_BYTES = HISCORE_ROWS * HISCORE_ROW_BYTES;  // 680: all that earlier files hold
// After the rows: this tag, then each row's recording as unsigned 64-bit little-endian (0: none). Earlier
// versions of the game read the first 680 bytes of a file and leave the rest alone.
constexpr char HISCORE_RECORDINGS_TAG[4] = {'V', 'X', 'R', 'C'};
constexpr int HISCORE_RECORDINGS_BYTES = 4 + HISCORE_ROWS * 8;
constexpr int HISCORE_FILE_BYTES = HISCORE_ROWS_BYTES + HISCORE_RECORDINGS_BYTES;  // 764 bytes once unpacked
constexpr char HISCORE_FILE_NAME[] = "hiscore.dat";  // in the working directory

// Scrambles the file against casual editing; files written with it must stay readable, so it never changes.
// A "password" key in the "[hiscore]" section of the library's configuration replaces it.
constexpr char HISCORE_DEFAULT_PASSWORD[] = "Only the ten best pilots of Vexmoor are listed here.";
static_assert(sizeof HISCORE_DEFAULT_PASSWORD - 1 == 52);

// The packfile password for "hiscore.dat": the configured one, or the default. Needs the library initialised.
const char* hiscore_password();

// Rows to and from the file layout. Names without a terminator in their 64 bytes are cut to 63 bytes.
void encode_hiscore_rows(const HiscoreEntry* entries, unsigned char* bytes);
void decode_hiscore_rows(const unsigned char* bytes, HiscoreEntry* entries);
// The recordings' part to and from the file layout. Decoding takes the `size` bytes after the rows: false,
// with every recording 0, when they are not the recordings' part (a file of an earlier version).
void encode_hiscore_recordings(const std::uint64_t* recordings, unsigned char* bytes);
bool decode_hiscore_recordings(const unsigned char* bytes, long size, std::uint64_t* recordings);

// The system calls that read "hiscore.dat" and move it aside: the system's own, replaced by tests to make
// them fail. open and read set errno as open(2) and read(2) do; rename_noreplace returns 0 or the errno
// (EEXIST when the new name is taken) and never replaces a file.
struct HiscoreFileCalls {
    int (*open)(const char* path, int flags);
    ssize_t (*read)(int fd, void* buffer, std::size_t size);
    int (*rename_noreplace)(const char* from, const char* to);
};
extern HiscoreFileCalls hiscore_file_calls;
extern const HiscoreFileCalls SYSTEM_HISCORE_FILE_CALLS;

enum class HiscoreRead {
    LOADED,   // the bytes hold the rows, and the recordings when size says so
    MISSING,  // no file of that name
    DAMAGED,  // every byte of the file could be read, but its contents do not load
    REFUSED,  // the system refused to open or read it (EACCES, EIO, a folder of that name, ...)
};
struct HiscoreReadResult {
    HiscoreRead outcome;
    int error;  // REFUSED: the errno
    long size;  // LOADED: the unpacked bytes read, HISCORE_ROWS_BYTES up to HISCORE_FILE_BYTES
};
// Reads "hiscore.dat" into bytes (room for HISCORE_FILE_BYTES). The file is first read through with the
// system calls above, which tell a refusal from a missing file; the library then unpacks it, so that a
// failure there is one of its contents.
HiscoreReadResult read_hiscore_file(unsigned char* bytes);
// Replaces "hiscore.dat" with the HISCORE_FILE_BYTES bytes in one step (replace_file_written_by), its
// temporary file read back and compared first; false, with the old file untouched and the temporary one
// removed, when any step fails.
bool write_hiscore_file(const unsigned char* bytes);
// A "hiscore.dat" whose contents do not load is moved aside to the first free one of these names, so that
// no save ever replaces it: "hiscore.dat.unreadable", then "hiscore.dat.unreadable.1" and on.
constexpr char HISCORE_UNREADABLE_NAME[] = "hiscore.dat.unreadable";
constexpr int HISCORE_UNREADABLE_NAMES = 1000;  // how many such names are tried
// Moves "hiscore.dat" to the first of the names above that nothing holds yet, never over an earlier one.
// 0 with the new name in *kept; ENOENT when the file is gone (another copy of the game moved it first);
// otherwise the errno that kept it where it is (EEXIST when every name is taken).
int set_aside_damaged_hiscore_file(std::string* kept);
// The temporary file a save writes first (unique to this process).
inline std::string hiscore_temp_name() { return replacement_name(HISCORE_FILE_NAME); }

// Reading and writing clear the library's packfile password again before they return.

}  // namespace vexmoor
