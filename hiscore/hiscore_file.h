// hiscore_file.h -- the high-score file "hiscore.dat": the 680-byte layout of the ten rows and the library's
// packed, password-scrambled file that holds it, replaced whole on every save; a file that does not load is
// moved aside, never replaced.
#pragma once

#include <cstddef>
#include <string>

#include "hiscore/hiscore_table.h"

namespace vexmoor {

constexpr int HISCORE_ROW_BYTES = 68;  // 64 bytes of name, then the score as signed 32-bit little-endian
constexpr int HISCORE_FILE_BYTES = HISCORE_ROWS * HISCORE_ROW_BYTES;  // 680 bytes once unpacked
constexpr char HISCORE_FILE_NAME[] = "hiscore.dat";                 // in the working directory

// Scrambles the file against casual editing; files written with it must stay readable, so it never changes.
// A "password" key in the "[hiscore]" section of the library's configuration replaces it.
constexpr char HISCORE_DEFAULT_PASSWORD[] = "Only the ten best pilots of Vexmoor are listed here.";
static_assert(sizeof HISCORE_DEFAULT_PASSWORD - 1 == 52);

// The packfile password for "hiscore.dat": the configured one, or the default. Needs the library initialised.
const char* hiscore_password();

// Rows to and from the file layout. Names without a terminator in their 64 bytes are cut to 63 bytes.
void encode_hiscore_rows(const HiscoreEntry* entries, unsigned char* bytes);
void decode_hiscore_rows(const unsigned char* bytes, HiscoreEntry* entries);

// Reads the 680 unpacked bytes of "hiscore.dat"; false when it cannot be opened, is short or damaged.
bool read_hiscore_file(unsigned char* bytes);
// Writes the 680 bytes to a temporary file beside "hiscore.dat", checks it and renames it over the old
// file; false, with the old file untouched and the temporary one removed, when any step fails.
bool write_hiscore_file(const unsigned char* bytes);
// An existing "hiscore.dat" that does not load is moved aside to the first free one of these names, so that
// no save ever replaces it: "hiscore.dat.unreadable", then "hiscore.dat.unreadable.1" and on.
constexpr char HISCORE_UNREADABLE_NAME[] = "hiscore.dat.unreadable";
constexpr int HISCORE_UNREADABLE_NAMES = 1000;  // how many such names are tried
// Whether "hiscore.dat" is there as anything but a folder (a folder is left alone; no save replaces it).
bool hiscore_file_present();
// Moves "hiscore.dat" to the first of the names above that nothing holds yet, never over an earlier one;
// the name it now has, or an empty text (and the file where it was) when it could not be moved.
std::string set_aside_unreadable_hiscore_file();
// The temporary file a save writes first (unique to this process).
std::string hiscore_temp_name();
// Removes the temporary files that saves of processes no longer running left behind when they were killed
// mid-save (every save does this first, so they never pile up). Files of running processes stay.
void remove_stale_hiscore_temps();

// Both clear the library's packfile password again before they return.

}  // namespace vexmoor
