// forgery.cpp -- recordings made to match whatever they hand the world: played through the game's own
// playback path, their checkpoints and end taken from the world reached.
// Built on the Allegro 4 game library.
#include "tests/forge/forgery.h"

#include "base/base.h"
#include "game/game.h"
#include "game/game_loop.h"
#include "replay/replay_format.h"
#include "replay/replay_session.h"
#include "shell/shell.h"

namespace vexmoor::forge {

namespace {

// The records of the first `count` ticks, as the game's format writes them.
std::vector<std::uint8_t> records_of(const ForgedGame& forged, std::uint32_t count)
{
    std::vector<std::uint8_t> records;
    if (forged.version < 3) {
        for (std::uint32_t t = 0; t < count; t++) append_tick(&records, forged.ticks[t]);
        return records;
    }
    std::uint32_t t = 0;
    while (t < count) {
        const int controls = forged.ticks[t].controls;
        std::uint32_t length = 0;
        while (t < count && forged.ticks[t].controls == controls) {
            t++;
            length++;
        }
        append_run(&records, controls, length);
    }
    return records;
}

}  // namespace

std::vector<TickRecord> random_ticks(std::uint32_t seed, std::uint32_t count, int width, bool turbo)
{
    std::vector<TickRecord> ticks(count);
    const int period = world_tick_ms(width);
    int point_ms = 0, step_ms = 0;
    std::uint32_t state = seed;
    for (TickRecord& tick : ticks) {
        state = state * 1103515245u + 12345u;
        const int r = static_cast<int>(state >> 16);
        tick.controls = ((r & 3) == 1 ? CONTROL_LEFT : 0) | ((r & 3) == 2 ? CONTROL_RIGHT : 0) |
                        ((r & 4) || turbo ? CONTROL_ACCELERATE : 0) | ((r & 8) ? CONTROL_FIRE : 0) |
                        ((r & 0x3F0) == 0x3F0 ? CONTROL_NUKE : 0);
        point_ms += period;
        step_ms += period;
        tick.points = point_ms / 1000;
        point_ms %= 1000;
        tick.steps = step_ms / (1000 / EFFECTS_TICKS_PER_SECOND);
        step_ms %= 1000 / EFFECTS_TICKS_PER_SECOND;
    }
    return ticks;
}

Recording play_to_match(const ForgedGame& forged, std::uint32_t* wrecked_at)
{
    const auto all = static_cast<std::uint32_t>(forged.ticks.size());
    Recording r;
    r.header = ReplayHeader{forged.version, forged.width, forged.height, forged.switches, END_ABANDONED, forged.rand_at_start,
                            forged.rand_after_opening.value_or(0), all, 0, forged.checkpoint_interval, forged.end_points,
                            forged.opening_draws};
    r.records = records_of(forged, all);
    r.end_hash = 0;

    replay_session = ReplaySession{};
    replay_session.recording = r;  // no checkpoints yet: nothing is compared on the way
    replay_session.play_back = true;
    replay_start_game(NOT_DAILY);
    reset_game();
    replay_opening_begins();
    if (forged.version < 3 && !forged.rand_after_opening) {
        // An honest opening's state: its draws made from the state it began with.
        for (std::uint32_t i = 0; i < forged.opening_draws; i++) vexmoor::rand();
        replay_session.recording.header.rand_after_opening = rand_state();
    }
    replay_opening_done();
    if (wrecked_at) *wrecked_at = 0;
    const auto interval = static_cast<std::uint32_t>(forged.checkpoint_interval);
    while (!game.game_over && !replay_ticks_exhausted()) {
        run_world_tick();
        const std::uint32_t ran = replay_session.ticks_run;
        if (ran % interval == 0) r.checkpoints.push_back(static_cast<std::uint32_t>(world_state_hash()));
        if (wrecked_at && *wrecked_at == 0 && game.ship_dead) *wrecked_at = ran;
    }
    const std::uint32_t ran = replay_session.ticks_run;
    const bool abandoned = !game.game_over;
    game.game_over = -1;
    replay_session.recording.header.ticks = ran;  // a format 2 game's points after its end count at its end
    finish_play(abandoned);
    r.header = replay_session.recording.header;
    r.header.ticks = ran;
    r.header.end = abandoned ? END_ABANDONED : END_GAME_OVER;
    r.header.score = game.score;
    r.records = records_of(forged, ran);
    r.end_hash = world_state_hash();
    replay_session = ReplaySession{};
    return r;
}

std::vector<std::uint8_t> file_of(const Recording& recording, std::uint16_t reserved)
{
    std::vector<std::uint8_t> bytes;
    encode_recording(recording, &bytes);
    if (reserved != 0) {
        put_le16(bytes.data() + 30, reserved);
        put_le32(bytes.data() + bytes.size() - 4, recording_checksum(bytes.data(), bytes.size() - 4));
    }
    return bytes;
}

}  // namespace vexmoor::forge
