// state_hash.cpp -- a fast 64-bit mix of bytes, eight at a time, of which the state hash at the checkpoints of
// recorded games is made.
#include <cstring>

#include "base/base.h"

namespace vexmoor {

namespace {

constexpr std::uint64_t MULTIPLIER = 0x100000001b3ull;  // FNV's 64-bit prime

std::uint64_t mix(std::uint64_t h, std::uint64_t word)
{
    h ^= word;
    h *= MULTIPLIER;
    return h ^ (h >> 32);
}

}  // namespace

std::uint64_t hash_bytes(std::uint64_t h, const void* data, std::size_t size)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (size >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = mix(h, word);
        p += 8;
        size -= 8;
    }
    std::uint64_t tail = size;  // the length counts, so that trailing zero bytes change the hash
    for (std::size_t i = 0; i < size; i++) tail = (tail << 8) | p[i];
    return mix(h, tail);
}

}  // namespace vexmoor
