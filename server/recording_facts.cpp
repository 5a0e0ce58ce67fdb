// recording_facts.cpp -- the recording's header read at its fixed offsets (little-endian, as
// docs/replay-format.md lays it out) and the file's SHA-256 from OpenSSL.
#include "server/recording_facts.h"

#include <openssl/evp.h>

#include <cstdio>

namespace vexmoor::scores {

namespace {

// Checks the fixed 36-byte header at the front of a recording and copies its claims into the
// caller's struct, looking at nothing past it; a separate function digests the entire byte string
// into hex. The two share no state. The magic is compared first, then the length, and only then
// are fields decoded, so no offset is read beyond the end.
constexpr std::string_view MAGIC = "VXRP";
constexpr std::size_t HEADER_BYTES = 36;
constexpr unsigned NEWEST_FORMAT = 2;  // the newest format the verifier plays
constexpr unsigned SWITCH_CHEAT = 1, SWITCH_TURBO = 2;
constexpr unsigned END_ABANDONED = 1;

// Walks from the highest address down: bytes 02 01 give 0x01 << 8 | 0x02 = 258. size may be at
// most 4.
std::uint32_t little_endian(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; i--) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

std::string read_recording_facts(std::string_view bytes, RecordingFacts* facts)
{
    // substr clamps, so input under four bytes, even empty, simply compares unequal.
    if (bytes.substr(0, MAGIC.size()) != MAGIC) return "is not a recording of this game";
    if (bytes.size() < HEADER_BYTES) return "is cut short";
    const std::uint32_t version = little_endian(bytes, 4, 2);
    if (version > NEWEST_FORMAT)
        return "was written by a newer version of the game (replay format " + std::to_string(version) + ")";
    if (version == 0) return "is damaged (format version 0)";
    // Every refusal comes before this point and leaves facts untouched.
    facts->width = int(little_endian(bytes, 6, 2));
    facts->height = int(little_endian(bytes, 8, 2));
    const std::uint32_t switches = little_endian(bytes, 10, 1);
    facts->cheat = switches & SWITCH_CHEAT;
    facts->turbo = switches & SWITCH_TURBO;
    facts->abandoned = little_endian(bytes, 11, 1) == END_ABANDONED;
    facts->ticks = little_endian(bytes, 20, 4);
    facts->score = static_cast<std::int32_t>(little_endian(bytes, 24, 4));
    return "";
}

std::string file_hash(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    // Two digits plus the terminating NUL snprintf writes.
    char two[3];
    for (unsigned i = 0; i < length; i++) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

}  // namespace vexmoor::scores
