// fuzz_replay_file.cpp -- feeds arbitrary bytes to the replay file's reader under the sanitizers, and plays
// back what it accepts. The reader must refuse or accept without reading outside the bytes, and what it
// accepts must read back record by record (formats 1, 2) or run by run (format 3) exactly as its header
// says, with the fields format 3 fixes as the game writes them. The bytes are read twice: as they
// are, and with their checksum made right, so that mutations reach the checks behind the checksum. A
// recording that passes them all, and whose work is in proportion to its play time, runs through the
// quick check's loop on a world of its screen size (no display: a screen size without a screen), with a
// budget of ticks and effects steps that keeps each input quick.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "effects/effects.h"
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "replay/playback_work.h"
#include "replay/replay_format.h"
#include "replay/replay_session.h"
#include "tests/present/memory_datafile.h"

namespace {

// The budget at 640 x 480; larger screens get less in proportion to their area (every effects step
// works on a heat map of a quarter of the screen's pixels, every checkpoint hashes it), down to a floor.
constexpr std::uint64_t TICKS_AT_640_X_480 = 256;
constexpr std::uint64_t STEPS_AT_640_X_480 = 32;
constexpr std::uint64_t MIN_TICKS = 2 * vexmoor::CHECKPOINT_INTERVAL;  // at least two checkpoints
constexpr std::uint64_t MIN_STEPS = 1;
constexpr std::uint64_t AREA_640_X_480 = 640 * 480;

vexmoor::PlaybackBudget budget_for(int width, int height)
{
    const std::uint64_t area = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const auto scaled = [&](std::uint64_t at_640_x_480, std::uint64_t floor) {
        const std::uint64_t value = at_640_x_480 * AREA_640_X_480 / area;
        return value < floor ? floor : (value > at_640_x_480 ? at_640_x_480 : value);
    };
    return vexmoor::PlaybackBudget{scaled(TICKS_AT_640_X_480, MIN_TICKS), scaled(STEPS_AT_640_X_480, MIN_STEPS)};
}

// The play field's size without a screen, as the game's quick check has it. The fire's heat map is made
// anew for every new size.
void use_screen_size(int width, int height)
{
    if (vexmoor::play_field_w() == width && vexmoor::play_field_h() == height) return;
    vexmoor::play_without_screen(width, height);
    vexmoor::destroy_particle_system();
    if (!vexmoor::create_particle_system()) std::abort();
}

// Every refusal says why, and everything accepted reads record by record to exactly its tick count.
bool read_recording(const std::uint8_t* data, std::size_t size, vexmoor::Recording* recording)
{
    std::string why;
    if (!vexmoor::decode_recording(data, size, recording, &why)) {
        if (why.empty()) std::abort();
        return false;
    }
    const vexmoor::ReplayHeader& h = recording->header;
    if (h.ticks / static_cast<std::uint32_t>(h.checkpoint_interval) != recording->checkpoints.size()) std::abort();
    if (!vexmoor::screen_size_playable(h.screen_w, h.screen_h)) std::abort();
    std::size_t pos = 0;
    if (!vexmoor::timer_clocked(h)) {
        if (h.checkpoint_interval != vexmoor::CHECKPOINT_INTERVAL || data[30] != 0 || data[31] != 0) std::abort();
        if (h.opening_draws > static_cast<std::uint32_t>(vexmoor::MAX_OPENING_DRAWS)) std::abort();
        std::uint64_t covered = 0;
        int previous = -1;
        while (pos < recording->records.size()) {
            int controls = 0;
            std::uint32_t length = 0;
            if (!vexmoor::read_run(recording->records.data(), recording->records.size(), &pos, &controls, &length))
                std::abort();
            if (controls == previous || controls < 0 || controls > 31 || length == 0) std::abort();
            covered += length;
            previous = controls;
        }
        if (covered != h.ticks) std::abort();
        return true;
    }
    vexmoor::TickRecord tick;
    for (std::uint32_t t = 0; t < h.ticks; t++) {
        if (!vexmoor::read_tick(recording->records.data(), recording->records.size(), &pos, &tick)) std::abort();
        if (tick.steps < 0 || tick.points < 0 || tick.controls < 0 || tick.controls > 31) std::abort();
    }
    if (pos != recording->records.size()) std::abort();
    return true;
}

// The quick check's loop within the budget; it must stop there and leave a coherent outcome.
void play_back(vexmoor::Recording recording)
{
    using vexmoor::replay_session;
    const int width = recording.header.screen_w;
    const int height = recording.header.screen_h;
    use_screen_size(width, height);
    replay_session = vexmoor::ReplaySession{};
    replay_session.play_back = true;
    replay_session.recording = std::move(recording);
    replay_session.budget = budget_for(width, height);
    vexmoor::play_game_unpaced(0);
    const vexmoor::ReplaySession& s = replay_session;
    if (s.ticks_run > s.recording.header.ticks || s.ticks_run > s.budget.ticks) std::abort();
    if (s.steps_run > s.budget.steps) std::abort();
    if (s.stopped_early && s.ticks_run >= s.recording.header.ticks) std::abort();
    replay_session = vexmoor::ReplaySession{};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::start_library_in_scratch_folder();
    static vexmoor::test::MemoryDatafile data;  // every object the world reads, at its index
    if (!vexmoor::create_metaball_pool()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexmoor::Recording recording;
    read_recording(data, size, &recording);
    if (size < 4) return 0;
    std::vector<std::uint8_t> sealed(data, data + size);
    const std::uint32_t crc = vexmoor::recording_checksum(sealed.data(), size - 4);
    for (int i = 0; i < 4; i++) sealed[size - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    if (!read_recording(sealed.data(), sealed.size(), &recording)) return 0;
    std::string why;
    const bool work_allowed = vexmoor::check_playback_work(recording, &why);
    // The score server's reader says what the game's does.
    vexmoor::RecordingFacts facts;
    std::string facts_why;
    const bool facts_read = vexmoor::read_recording_facts(sealed.data(), sealed.size(), &facts, &facts_why);
    if (facts_read != work_allowed || (!work_allowed && facts_why != why)) std::abort();
    if (facts_read && (facts.ticks != recording.header.ticks || facts.score != recording.header.score ||
                       facts.end_hash != recording.end_hash || facts.version != recording.header.version))
        std::abort();
    if (!work_allowed) {
        if (why.empty()) std::abort();
        return 0;
    }
    play_back(std::move(recording));
    return 0;
}
