// lzss_check.h -- tells whether a stream in the library's LZSS packing copies only bytes that are known.
#pragma once

namespace vexmoor {

// True when a stream in the library's LZSS packing (size bytes at packed) copies only bytes it has
// unpacked or the zeros the unpacker starts with; false when it copies from the part of the unpacker's
// window that starts uninitialised, which would make every reading of it different.
bool lzss_copies_only_what_it_wrote(const unsigned char* packed, long size);

}  // namespace vexmoor
