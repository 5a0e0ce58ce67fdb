// recording_facts.cpp -- what a recording's file claims, read and checked whole as the game does before it
// plays one back; the score server reads its submissions through this too.
#include "replay/playback_work.h"
#include "replay/replay.h"
#include "replay/replay_format.h"

namespace vexmoor {

bool read_recording_facts(const std::uint8_t* data, std::size_t size, RecordingFacts* facts, std::string* why)
{
    Recording recording;
    if (!decode_recording(data, size, &recording, why) || !check_playback_work(recording, why)) return false;
    const ReplayHeader& h = recording.header;
    *facts = RecordingFacts{};
    facts->version = h.version;
    facts->width = h.screen_w;
    facts->height = h.screen_h;
    facts->cheat = (h.switches & SWITCH_CHEAT) != 0;
    facts->turbo = (h.switches & SWITCH_TURBO) != 0;
    facts->abandoned = h.end == END_ABANDONED;
    facts->ticks = h.ticks;
    facts->score = h.score;
    facts->end_hash = recording.end_hash;
    facts->daily_day = h.daily_day;
    return true;
}

}  // namespace vexmoor
