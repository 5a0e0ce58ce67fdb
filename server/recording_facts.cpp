// recording_facts.cpp -- the game's reader of recordings called on a submission's bytes, the world's
// tick period, and the file's SHA-256 from OpenSSL.
#include "server/recording_facts.h"

#include <openssl/evp.h>

#include <cstdio>

namespace vexmoor::scores {

namespace {

constexpr std::int64_t TICK_MS_AT_ONE_PIXEL = 6400;

}  // namespace

std::string read_facts(std::string_view bytes, RecordingFacts* facts)
{
    std::string why;
    if (!vexmoor::read_recording_facts(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), facts, &why))
        return why.empty() ? "could not be read" : why;
    return "";
}

std::int64_t play_time_ms(std::int64_t ticks, int width)
{
    const std::int64_t tick_ms = width > 0 ? TICK_MS_AT_ONE_PIXEL / width : 1;
    return ticks * (tick_ms > 0 ? tick_ms : 1);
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
