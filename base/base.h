// base.h -- the helpers that know nothing of the game: files replaced in one step and folders made, the
// files' little-endian numbers, the state hash's mixing, the quit signals caught, and the library's older
// calls by their familiar names. This is the bottom layer: every folder may use it, and it uses none of
// theirs. Only the library's older calls (base/allegro_compat.cpp) need the game library; the rest links
// without it, as the recordings' reader does.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vexmoor {

// ---- Files replaced in one step ----

// Every file the program writes is replaced in one step: the new contents go to a temporary file beside it,
// "<path>.<process id>.new", which is synced and renamed over the old file, and then the folder is synced
// so that the rename lasts. A crash at any moment leaves the old file or the new one, never half of either.
// A replacement that fails returns false with any old file as it was and no temporary file left. Each
// replacement first removes the temporary files that writers no longer running (killed half-way) left
// beside path. Files are replaced from one thread only, one at a time.

// Makes the file at `temporary` (which does not exist) or checks it once it is written and synced, reading
// whatever context the replacement was given; false when that failed.
using FileWriter = bool (*)(const char* temporary, const void* context);

// Replaces the file at path with what writer writes; check (nullptr: none) reads the synced temporary
// file back before it may replace the old one, for writers whose failures do not all show.
bool replace_file_written_by(const char* path, FileWriter writer, FileWriter check, const void* context);
// Replaces the file at path with size bytes, with permission bits mode.
bool replace_file(const char* path, const void* data, std::size_t size, unsigned mode);
// The temporary file a replacement of path in this process writes.
std::string replacement_name(const char* path);
// Removes the temporary files of path that replacements of processes no longer running left behind; those
// of running processes stay. Every replacement does this first, so they never pile up.
void remove_stale_replacements(const char* path);

// Syncs the folder so that the renames and removals in it last; false when it cannot.
bool sync_folder(const char* folder);
// Makes the folder at path and its missing parents, those it makes with permission bits mode. True when
// path is a folder now; false, with no exception, when a part of it cannot be made or is a file.
bool make_folders(const char* path, unsigned mode);

// ---- Numbers in files ----

// The files' numbers are little-endian, the low byte first, on every processor. get_le/put_le read and
// write `bytes` bytes (1 to 8) at p; the named ones below are what the files hold.
inline std::uint64_t get_le(const std::uint8_t* p, int bytes)
{
    std::uint64_t value = 0;
    for (int b = bytes - 1; b >= 0; b--) value = value << 8 | p[b];
    return value;
}
inline void put_le(std::uint8_t* p, std::uint64_t value, int bytes)
{
    for (int b = 0; b < bytes; b++) p[b] = static_cast<std::uint8_t>(value >> (8 * b));
}
inline std::uint16_t get_le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(get_le(p, 2)); }
inline std::uint32_t get_le32(const std::uint8_t* p) { return static_cast<std::uint32_t>(get_le(p, 4)); }
inline std::uint64_t get_le64(const std::uint8_t* p) { return get_le(p, 8); }
inline void put_le16(std::uint8_t* p, std::uint16_t value) { put_le(p, value, 2); }
inline void put_le32(std::uint8_t* p, std::uint32_t value) { put_le(p, value, 4); }
inline void put_le64(std::uint8_t* p, std::uint64_t value) { put_le(p, value, 8); }

// ---- State hashing ----

// A 64-bit hash that the parts of a state mix their bytes into, one after another, from HASH_START (the
// checkpoints of recorded games keep one).
constexpr std::uint64_t HASH_START = 0xcbf29ce484222325ull;
// Mixes size bytes into hash h; the same bytes in the same order give the same hash on every run.
std::uint64_t hash_bytes(std::uint64_t h, const void* data, std::size_t size);
inline std::uint64_t hash_int(std::uint64_t h, std::int64_t value) { return hash_bytes(h, &value, sizeof value); }

// ---- The quit signals ----

// SIGTERM, SIGINT and SIGHUP each set *requested to 1 (a flag the caller polls: the close button's), instead
// of the default of ending the process; a second one within two seconds of the one before it ends the
// process at once, as that signal does by default (the temporary file of a replacement under way goes
// first, so a file being replaced keeps its old contents). Call it once, after anything else that installs
// handlers for them (the game library's abort).
void catch_quit_signals(std::atomic<int>* requested);
// True once one of those signals has arrived.
bool quit_signal_received();

// ---- The library's older calls ----

// The library's older text-mode, retrace and directory calls in one place, so that their callers can use
// them by their familiar names without deprecation warnings.
// Background colour for textout/textprintf and friends; -1 draws text transparently. Returns the old value.
int text_mode(int mode);
// The background colour set by the last text_mode call (what the library's own textout uses).
int text_background();

int timer_can_simulate_retrace();
void timer_simulate_retrace(int enable);
int timer_is_using_retrace();

// Calls callback(path, attrib, param) for every entry matching the pattern; returns the number of entries.
int for_each_file(const char* pattern, int attrib, void (*callback)(const char* path, int attrib, int param), int param);

}  // namespace vexmoor
