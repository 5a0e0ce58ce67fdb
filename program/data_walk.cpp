// data_walk.cpp -- walks the structure of "demo.dat" before the library loads it: every header, property
// and object chunk must be present and every size must fit the bytes that follow it, so that a damaged
// or foreign file is refused with a reason instead of sending the library's loader into a crash or an
// allocation of gigabytes.
// Built on the Allegro 4 game library.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "program/data_check.h"
#include "program/data_walk.h"
#include "program/lzss_check.h"

namespace vexmoor {

namespace {

constexpr long OBJECT_LIMIT = 4096;            // far more objects than any data file of the game holds
constexpr long PROPERTY_BYTES_LIMIT = 1 << 16;  // a name or an origin is a few dozen bytes
constexpr long CHUNK_BYTES_LIMIT = 64L << 20;   // the largest object, unpacked

struct Walk {
    char* problem;
    int problem_size;
};

bool refuse(Walk& walk, const char* reason, long object)
{
    if (object < 0) std::snprintf(walk.problem, walk.problem_size, "%s", reason);
    else std::snprintf(walk.problem, walk.problem_size, "object %ld: %s", object, reason);
    return false;
}

// A source of bytes that never reads more than left of them: the whole file (no limit) or one object's
// chunk (its unpacked size), since the library's unpacker runs past a chunk's end if asked for more.
struct Reader {
    PACKFILE* file;
    long left;
};

// Reads count bytes into destination (or drops them when it is null); false when fewer were there.
bool read_bytes(Reader& reader, void* destination, long count)
{
    static unsigned char scratch[4096];
    if (count < 0 || count > reader.left) return false;
    auto* out = static_cast<unsigned char*>(destination);
    while (count > 0) {
        const long step = out || count < long(sizeof scratch) ? count : long(sizeof scratch);
        const long got = pack_fread(out ? out : scratch, step, reader.file);
        reader.left -= got;
        if (got != step) return false;
        count -= step;
        if (out) out += step;
    }
    return true;
}

// Reads what is left, up to limit; the number of bytes read, or -1 when there were more than limit.
long read_rest(Reader& reader, long limit)
{
    long total = 0;
    while (reader.left > 0) {
        const long step = reader.left < 4096 ? reader.left : 4096;
        if (total + step > limit) return -1;
        const long before = reader.left;
        if (!read_bytes(reader, nullptr, step)) return total + (before - reader.left);  // the file ended early
        total += step;
    }
    return total;
}

// A big-endian word (unsigned) or long (signed), or false when the bytes run out first.
bool read_word(Reader& reader, long* value)
{
    unsigned char bytes[2];
    if (!read_bytes(reader, bytes, 2)) return false;
    *value = (bytes[0] << 8) | bytes[1];
    return true;
}

bool read_long(Reader& reader, long* value)
{
    unsigned char bytes[4];
    if (!read_bytes(reader, bytes, 4)) return false;
    const auto bits = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
                      std::uint32_t{bytes[3]};
    *value = static_cast<std::int32_t>(bits);
    return true;
}

// How a sprite's run stream is laid out at a colour depth: bytes of a run count and of a pixel in the
// file, bytes of either in memory, and the count value that ends a row.
struct RunLayout {
    int count_bytes;
    int pixel_bytes;
    int memory_bytes;
    unsigned long row_end;
};

bool run_layout(long bits, RunLayout* layout)
{
    switch (bits) {
    case 8: *layout = {1, 1, 1, 0}; return true;
    case 15: *layout = {2, 2, 2, MASK_COLOR_15}; return true;
    case 16: *layout = {2, 2, 2, MASK_COLOR_16}; return true;
    case 24: *layout = {4, 3, 4, MASK_COLOR_24}; return true;
    case 32: *layout = {4, 4, 4, MASK_COLOR_32}; return true;
    default: return false;
    }
}

// A little-endian run count of the given size, raw (for the row end) and signed.
bool read_run_count(Reader& chunk, int bytes, unsigned long* raw, long* count)
{
    unsigned char b[4];
    if (!read_bytes(chunk, b, bytes)) return false;
    *raw = 0;
    for (int i = bytes - 1; i >= 0; i--) *raw = (*raw << 8) | b[i];
    const unsigned long sign = 1UL << (8 * bytes - 1);
    *count = (*raw & sign) ? long(*raw) - long(sign << 1) : long(*raw);
    return true;
}

// The sprite's rows as the loader unpacks them into a buffer of size bytes: height rows, each of runs
// covering at most width pixels and closed by the row end, all within the buffer.
bool check_runs(Reader& chunk, const RunLayout& layout, long width, long height, long size)
{
    long used = 0;
    for (long row = 0; row < height; row++) {
        long covered = 0;
        for (;;) {
            unsigned long raw;
            long count;
            if (!read_run_count(chunk, layout.count_bytes, &raw, &count)) return false;
            used += layout.memory_bytes;
            if (raw == layout.row_end) break;
            covered += count < 0 ? -count : count;
            if (covered > width) return false;
            if (count > 0) {
                if (!read_bytes(chunk, nullptr, count * layout.pixel_bytes)) return false;
                used += count * layout.memory_bytes;
            }
        }
        if (used > size) return false;
    }
    return true;
}

// Bytes of one pixel in a stored bitmap at its stored colour depth: the library keeps 32-bit pixels as
// three bytes unless the depth is stored as -32 (with alpha, four bytes). 0 for a depth the loader does
// not know (it frees the half-made picture twice on such a depth).
int stored_pixel_bytes(long bits)
{
    switch (bits) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24:
    case 32: return 3;
    case 0x10000 - 32: return 4;  // -32 as the unsigned word the header holds
    default: return 0;
    }
}

// The header of a picture and the bytes after it: a bitmap's pixels must fit in those bytes at its depth;
// a sprite's runs must unpack into exactly the rows and the buffer its header gives.
bool check_bitmap(Reader& chunk, Walk& walk, long object)
{
    long bits, width, height;
    if (!read_word(chunk, &bits) || !read_word(chunk, &width) || !read_word(chunk, &height))
        return refuse(walk, "the picture's header is cut short", object);
    const int pixel_bytes = stored_pixel_bytes(bits);
    if (pixel_bytes == 0) return refuse(walk, "the picture has an unknown colour depth", object);
    const long rest = read_rest(chunk, CHUNK_BYTES_LIMIT);
    if (rest < 0 || width * height * pixel_bytes > rest) return refuse(walk, "the picture is larger than its data", object);
    return true;
}

bool check_sprite(Reader& chunk, Walk& walk, long object)
{
    long bits, width, height, size;
    if (!read_word(chunk, &bits) || !read_word(chunk, &width) || !read_word(chunk, &height) || !read_long(chunk, &size))
        return refuse(walk, "the sprite's header is cut short", object);
    RunLayout layout;
    if (!run_layout(bits, &layout)) return refuse(walk, "the sprite has an unknown colour depth", object);
    if (size < 0 || size > CHUNK_BYTES_LIMIT || !check_runs(chunk, layout, width, height, size))
        return refuse(walk, "the sprite's runs do not fit its size", object);
    return true;
}

bool check_sample(Reader& chunk, Walk& walk, long object)
{
    long bits, frequency, length;
    if (!read_word(chunk, &bits) || !read_word(chunk, &frequency) || !read_long(chunk, &length))
        return refuse(walk, "the sample's header is cut short", object);
    const long rest = read_rest(chunk, CHUNK_BYTES_LIMIT);
    if (rest < 0 || length < 0 || length > rest) return refuse(walk, "the sample is larger than its data", object);
    return true;
}

bool check_midi(Reader& chunk, Walk& walk, long object)
{
    long divisions, length;
    if (!read_word(chunk, &divisions)) return refuse(walk, "the tune's header is cut short", object);
    for (int track = 0; track < MIDI_TRACKS; track++) {
        if (!read_long(chunk, &length) || !read_bytes(chunk, nullptr, length))
            return refuse(walk, "a track of the tune is cut short", object);
    }
    return true;
}

bool check_chunk(Reader& chunk, Walk& walk, long object, long kind)
{
    switch (kind) {
    case DAT_BITMAP: return check_bitmap(chunk, walk, object);
    case DAT_RLE_SPRITE: return check_sprite(chunk, walk, object);
    case DAT_SAMPLE: return check_sample(chunk, walk, object);
    case DAT_MIDI: return check_midi(chunk, walk, object);
    default: return true;  // its size is already within the limit
    }
}

// Properties come before each object: "prop", their kind, their size, their bytes.
bool skip_properties(Reader& file, Walk& walk, long object, long* kind)
{
    for (;;) {
        if (!read_long(file, kind)) return refuse(walk, "the object is cut short", object);
        if (*kind != DAT_PROPERTY) return true;
        // An empty property is refused too: the library's loader leaves such a property's text unset
        // and goes on with whatever pointer that memory held.
        long property, size;
        if (!read_long(file, &property) || !read_long(file, &size) || size < 1 || size > PROPERTY_BYTES_LIMIT ||
            !read_bytes(file, nullptr, size))
            return refuse(walk, "a property is cut short", object);
    }
}

// The chunk's stored size, then its unpacked size (negative when compressed), read through the look-ahead
// handle, which then moves past the stored bytes.
bool measure_chunk(Reader& ahead, Walk& walk, long object, long* unpacked)
{
    long stored, size;
    if (!read_long(ahead, &stored) || !read_long(ahead, &size)) return refuse(walk, "the object is cut short", object);
    *unpacked = size < 0 ? -size : size;
    if (stored < 0 || stored > CHUNK_BYTES_LIMIT || *unpacked > CHUNK_BYTES_LIMIT)
        return refuse(walk, "the object's sizes are impossible", object);
    // A chunk that is not compressed is read for its unpacked size straight from the file, so a stored
    // size that says otherwise would let the loader read on into the objects after it.
    if (size >= 0 && stored != size) return refuse(walk, "the object's sizes disagree", object);
    if (size >= 0) {
        if (!read_bytes(ahead, nullptr, stored)) return refuse(walk, "the object is cut short", object);
        return true;
    }
    std::vector<unsigned char> packed(static_cast<std::size_t>(stored));
    if (!read_bytes(ahead, packed.data(), stored)) return refuse(walk, "the object is cut short", object);
    if (!lzss_copies_only_what_it_wrote(packed.data(), stored))
        return refuse(walk, "the object's packed data refers to bytes it never held", object);
    return true;
}

// One object, read through two handles on the file in step: the look-ahead one measures the chunk from
// its raw sizes, the other opens it through the library (unpacking it) and reads no more than measured.
bool walk_object(Reader& file, Reader& ahead, Walk& walk, long object)
{
    long kind, ahead_kind, unpacked;
    if (!skip_properties(file, walk, object, &kind) || !skip_properties(ahead, walk, object, &ahead_kind)) return false;
    if (kind != ahead_kind) return refuse(walk, "the file reads differently twice", object);
    if (kind == DAT_FILE) return refuse(walk, "a nested data file", object);
    // The library marks the unused slots of its table of object kinds with this value and no loader, so
    // an object of this kind would be loaded through a null pointer.
    if (kind == DAT_END) return refuse(walk, "an object of no kind", object);
    if (!measure_chunk(ahead, walk, object, &unpacked)) return false;
    PACKFILE* opened = pack_fopen_chunk(file.file, FALSE);
    if (!opened) return refuse(walk, "the object is cut short", object);
    Reader chunk{opened, unpacked};
    const bool ok = check_chunk(chunk, walk, object, kind);
    file.file = pack_fclose_chunk(opened);
    if (!file.file) return refuse(walk, "the object is cut short", object);
    return ok;
}

bool walk_file(Reader& file, Reader& ahead, Walk& walk)
{
    long magic, count, ahead_magic, ahead_count;
    if (!read_long(file, &magic) || magic != DAT_MAGIC || !read_long(file, &count)) return refuse(walk, "it is not a data file", -1);
    if (!read_long(ahead, &ahead_magic) || !read_long(ahead, &ahead_count)) return refuse(walk, "it is not a data file", -1);
    if (count < 0 || count > OBJECT_LIMIT) return refuse(walk, "its object count is impossible", -1);
    for (long object = 0; object < count; object++) {
        if (!walk_object(file, ahead, walk, object)) return false;
    }
    return true;
}

// A file packed as a whole is one LZSS stream after its four-byte mark; its copies are checked before
// anything is read through the unpacker.
bool whole_file_packing_is_sound(const char* path, Walk& walk)
{
    if (file_size_ex(path) > CHUNK_BYTES_LIMIT) return refuse(walk, "it is larger than any data file of the game", -1);
    std::ifstream file(path, std::ios::binary);
    if (!file) return true;  // the library's own open reports it
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.size() < 4) return true;
    const auto mark = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
                      std::uint32_t{bytes[3]};
    if (mark == F_PACK_MAGIC && !lzss_copies_only_what_it_wrote(bytes.data() + 4, long(bytes.size()) - 4))
        return refuse(walk, "its packed data refers to bytes it never held", -1);
    return true;
}

}  // namespace

bool check_data_file_structure(const char* path, char* problem, int problem_size)
{
    Walk walk{problem, problem_size};
    if (!whole_file_packing_is_sound(path, walk)) return false;
    PACKFILE* file = pack_fopen(path, F_READ_PACKED);
    if (!file) return refuse(walk, "it is not a packed data file", -1);
    PACKFILE* ahead = pack_fopen(path, F_READ_PACKED);
    if (!ahead) {
        pack_fclose(file);
        return refuse(walk, "it cannot be read twice", -1);
    }
    Reader file_reader{file, LONG_MAX};
    Reader ahead_reader{ahead, LONG_MAX};
    const bool ok = walk_file(file_reader, ahead_reader, walk);
    if (file_reader.file) pack_fclose(file_reader.file);
    pack_fclose(ahead);
    return ok;
}

}  // namespace vexmoor
