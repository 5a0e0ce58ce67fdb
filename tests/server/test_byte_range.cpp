// test_byte_range.cpp -- the Range header of a video request read against the file's size: every form of
// one range, the ranges that are past the end (416), and what is answered with the whole file (several
// ranges, another unit, what does not read, numbers too large to read). Built on GoogleTest.
#include <gtest/gtest.h>

#include "server/byte_range.h"

namespace vexmoor::scores {
namespace {

struct RangeCase {
    const char* header;
    std::uint64_t size;
    ByteRange::Kind kind;
    std::uint64_t first, last;
};

TEST(ByteRangeTest, ReadsOneRangeAgainstTheFilesSize)
{
    using K = ByteRange::Kind;
    const RangeCase cases[] = {
        // No range, or none the server takes: the whole file.
        {"", 1000, K::WHOLE, 0, 0},
        {"bytes", 1000, K::WHOLE, 0, 0},
        {"bytes=", 1000, K::WHOLE, 0, 0},
        {"bytes=-", 1000, K::WHOLE, 0, 0},
        {"bytes=abc", 1000, K::WHOLE, 0, 0},
        {"bytes=1-2x", 1000, K::WHOLE, 0, 0},
        {"bytes=-2-3", 1000, K::WHOLE, 0, 0},
        {"bytes=+1-2", 1000, K::WHOLE, 0, 0},
        {"bytes=5-4", 1000, K::WHOLE, 0, 0},           // last before first does not read: ignored
        {"items=0-9", 1000, K::WHOLE, 0, 0},
        {"bytes=0-9,20-29", 1000, K::WHOLE, 0, 0},     // several ranges: the whole file
        {"bytes=0-9, 2000-", 1000, K::WHOLE, 0, 0},
        // One range of bytes.
        {"bytes=0-9", 1000, K::PART, 0, 9},
        {"bytes=0-0", 1000, K::PART, 0, 0},
        {"bytes=10-19", 1000, K::PART, 10, 19},
        {"BYTES=10-19", 1000, K::PART, 10, 19},        // the unit is matched without regard to case
        {"bytes = 10 - 19", 1000, K::PART, 10, 19},
        {"bytes=500-", 1000, K::PART, 500, 999},
        {"bytes=0-", 1000, K::PART, 0, 999},           // what a browser asks first
        {"bytes=999-", 1000, K::PART, 999, 999},
        {"bytes=990-5000", 1000, K::PART, 990, 999},   // a last byte past the end is the end
        {"bytes=0-99999999999999999999999", 1000, K::PART, 0, 999},
        {"bytes=-100", 1000, K::PART, 900, 999},       // the last 100 bytes
        {"bytes=-1", 1000, K::PART, 999, 999},
        {"bytes=-5000", 1000, K::PART, 0, 999},        // more than there is: all of it
        {"bytes=-99999999999999999999999", 1000, K::PART, 0, 999},
        // Past the end: unsatisfiable.
        {"bytes=1000-", 1000, K::UNSATISFIABLE, 0, 0},
        {"bytes=1000-2000", 1000, K::UNSATISFIABLE, 0, 0},
        {"bytes=99999999999999999999999-", 1000, K::UNSATISFIABLE, 0, 0},
        {"bytes=-0", 1000, K::UNSATISFIABLE, 0, 0},
        {"bytes=0-", 0, K::UNSATISFIABLE, 0, 0},
        {"bytes=-10", 0, K::UNSATISFIABLE, 0, 0},
    };
    for (const RangeCase& c : cases) {
        const ByteRange r = read_byte_range(c.header, c.size);
        EXPECT_EQ(r.kind, c.kind) << "\"" << c.header << "\" of " << c.size;
        if (c.kind != K::PART) continue;
        EXPECT_EQ(r.first, c.first) << c.header;
        EXPECT_EQ(r.last, c.last) << c.header;
        EXPECT_EQ(r.length(), c.last - c.first + 1) << c.header;
    }
}

// A file of the largest size a range can name, and a range that ends at its last byte.
TEST(ByteRangeTest, ReadsTheEndsOfALargeFile)
{
    const std::uint64_t size = std::uint64_t(1) << 40;
    const ByteRange tail = read_byte_range("bytes=1099511627775-", size);
    ASSERT_EQ(tail.kind, ByteRange::Kind::PART);
    EXPECT_EQ(tail.first, size - 1);
    EXPECT_EQ(tail.length(), 1u);
    EXPECT_EQ(read_byte_range("bytes=1099511627776-", size).kind, ByteRange::Kind::UNSATISFIABLE);
}

}  // namespace
}  // namespace vexmoor::scores
