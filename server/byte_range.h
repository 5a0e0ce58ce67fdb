// byte_range.h -- the Range header of a request for a file (RFC 9110, section 14): one range of bytes,
// "bytes=a-b", "bytes=a-" or "bytes=-n", read against the file's size. Anything else (several ranges,
// another unit, a header that does not read) is answered with the whole file, as the RFC lets a server
// do; a range that starts past the file's end is unsatisfiable (416).
#pragma once

#include <cstdint>
#include <string_view>

namespace vexmoor::scores {

struct ByteRange {
    enum class Kind {
        WHOLE,          // no range asked for, or one the server does not take: 200 and the whole file
        PART,           // 206: bytes first to last (both included) of the file
        UNSATISFIABLE,  // 416: no byte of the file is in the range asked for
    };
    Kind kind = Kind::WHOLE;
    std::uint64_t first = 0, last = 0;

    std::uint64_t length() const { return last - first + 1; }
};

// The range that header (the Range header's value; empty when there is none) asks of a file of size bytes.
ByteRange read_byte_range(std::string_view header, std::uint64_t size);

}  // namespace vexmoor::scores
