// recording_facts_alone.cpp -- reads a recording's facts with the reader's library alone, as the score server
// links it: no game library at link time. Prints "format V W x H ticks N score S" or the refusal (exit 1).
// recording_facts_alone FILE
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay/replay.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: recording_facts_alone FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    vexmoor::RecordingFacts facts;
    std::string why;
    if (!vexmoor::read_recording_facts(bytes.data(), bytes.size(), &facts, &why)) {
        std::printf("refused: %s\n", why.c_str());
        return 1;
    }
    std::printf("format %d %d x %d ticks %" PRIu32 " score %" PRId32 "\n", facts.version, facts.width, facts.height,
                facts.ticks, facts.score);
    return 0;
}
