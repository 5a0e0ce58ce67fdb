// lzss_check.cpp -- tells whether a stream in the library's LZSS packing copies only bytes that are known.
// The library's unpacker starts with a window of zeros except for its last 18 bytes, which hold whatever
// that memory held before, so a stream that copies from them before writing them unpacks differently
// each time it is read: the game's check would see one file and the loader another.
#include <bitset>
#include <cstddef>

#include "program/data_check.h"
#include "program/lzss_check.h"

namespace vexmoor {

namespace {

// The library's packing: a 4 KiB window, written from position window - longest onwards; a flags byte
// announces eight items, a set bit a literal byte, a clear bit a copy of (low nibble + 3) bytes from the
// 12-bit window position in the first byte and the high nibble of the second.
constexpr int WINDOW = 4096;
constexpr int LONGEST = 18;
constexpr int SHORTEST = 3;

}  // namespace

bool lzss_copies_only_what_it_wrote(const unsigned char* packed, long size)
{
    std::bitset<WINDOW> written;
    int at = WINDOW - LONGEST;
    for (int i = 0; i < at; i++) written.set(i);  // the zeros the unpacker starts with
    long next = 0;
    while (next < size) {
        const unsigned flags = packed[next++];
        for (int item = 0; item < 8 && next < size; item++) {
            if (flags & (1u << item)) {
                written.set(at);
                at = (at + 1) % WINDOW;
                next++;
                continue;
            }
            if (next + 1 >= size) return true;  // the stream ends inside a copy: the unpacker stops there
            const int from = packed[next] | ((packed[next + 1] & 0xf0) << 4);
            const int length = (packed[next + 1] & 0x0f) + SHORTEST;
            next += 2;
            for (int k = 0; k < length; k++) {
                const int source = (from + k) % WINDOW;
                if (!written.test(source)) return false;
                written.set(at);
                at = (at + 1) % WINDOW;
            }
        }
    }
    return true;
}

}  // namespace vexmoor
