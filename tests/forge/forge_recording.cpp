// forge_recording.cpp -- writes recordings an attacker would send: each made to match, so that the game's
// quick check of an earlier version (which trusted the clocks, openings and header fields a file claimed)
// reported it "matches the recording". Forged clocks (formats 1 and 2 only: format 3 holds no clock),
// forged openings, forged header fields, and re-encodings of one game (the same world in other bytes).
// The tests show which of them the game's reader and quick check refuse and which the score server must.
//
// forge_recording KIND OUT.vxr [--data demo.dat] [--seed N] [--ticks N] [--size WxH] [--cheat]
// forge_recording --list
// forge_recording --facts FILE   what the reader (read_recording_facts) finds in FILE, or its refusal
// Built on the Allegro 4 game library.
#include <allegro.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/base.h"
#include "effects/effects.h"
#include "game/game.h"
#include "game/world_update.h"
#include "replay/replay_files.h"
#include "replay/replay_format.h"
#include "shell/shell.h"
#include "tests/forge/forgery.h"

namespace {

using namespace vexmoor;
using forge::ForgedGame;

struct Options {
    std::uint32_t seed = 1;
    std::uint32_t ticks = 30000;
    int width = 640, height = 480;
    bool cheat = false;
};

// A forgery: what it is, and how it is made from an honest game of the options.
struct Kind {
    const char* name;
    const char* what;
    std::vector<std::uint8_t> (*make)(const Options&);
};

ForgedGame honest_game(const Options& o, int version = REPLAY_VERSION)
{
    ForgedGame g;
    g.version = version;
    g.width = o.width;
    g.height = o.height;
    g.switches = o.cheat ? SWITCH_CHEAT : 0;
    g.rand_at_start = 1;
    g.opening_draws = MAX_OPENING_DRAWS;  // a whole opening
    g.ticks = forge::random_ticks(o.seed, o.ticks, o.width, false);
    return g;
}

std::vector<std::uint8_t> matched(const ForgedGame& g, std::uint16_t reserved = 0)
{
    return forge::file_of(forge::play_to_match(g), reserved);
}

// Formats 1 and 2 took every tick's points and effects steps from the file.
template <void (*Change)(TickRecord&, std::size_t)>
std::vector<std::uint8_t> clock_forgery(const Options& o)
{
    ForgedGame g = honest_game(o, 2);
    for (std::size_t t = 0; t < g.ticks.size(); t++) Change(g.ticks[t], t);
    return matched(g);
}

void point_every_tick(TickRecord& tick, std::size_t) { tick.points = 1; }
void million_points(TickRecord& tick, std::size_t t) { tick.points += t == 200 ? 1000000 : 0; }
void no_steps(TickRecord& tick, std::size_t) { tick.steps = 0; }
void four_times_steps(TickRecord& tick, std::size_t) { tick.steps *= 4; }

std::vector<std::uint8_t> end_points_65535(const Options& o)
{
    ForgedGame g = honest_game(o, 2);
    g.end_points = MAX_END_POINTS;
    return matched(g);
}

std::vector<std::uint8_t> free_opening_state(const Options& o)
{
    ForgedGame g = honest_game(o, 2);
    g.rand_after_opening = 0xC0FFEEu + o.seed;  // any state the forger found best
    return matched(g);
}

std::vector<std::uint8_t> opening_beyond_bound(const Options& o)
{
    ForgedGame g = honest_game(o);
    g.opening_draws = MAX_OPENING_DRAWS + 1 + o.seed % 400;  // the best of a search over openings
    return matched(g);
}

template <int Interval, int Version>
std::vector<std::uint8_t> interval(const Options& o)
{
    ForgedGame g = honest_game(o, Version);
    g.checkpoint_interval = Interval;
    return matched(g);
}

template <int Version>
std::vector<std::uint8_t> reserved_set(const Options& o)
{
    return matched(honest_game(o, Version), 0x5A5A);
}

std::vector<std::uint8_t> honest(const Options& o) { return matched(honest_game(o)); }

template <int Version>
std::vector<std::uint8_t> same_game_in_format(const Options& o)
{
    return matched(honest_game(o, Version));
}

ForgedGame turbo_game(const Options& o)
{
    ForgedGame g = honest_game(o);
    g.ticks = forge::random_ticks(o.seed, o.ticks, o.width, true);
    g.switches |= SWITCH_TURBO;
    return g;
}

std::vector<std::uint8_t> turbo(const Options& o) { return matched(turbo_game(o)); }

std::vector<std::uint8_t> turbo_bit_cleared(const Options& o)
{
    ForgedGame g = turbo_game(o);
    g.switches &= ~SWITCH_TURBO;
    return matched(g);
}

// During the wreck's countdown the world reads no control: every bit set changes nothing of it.
std::vector<std::uint8_t> wreck_countdown_all_bits(const Options& o)
{
    ForgedGame g = honest_game(o);
    std::uint32_t wrecked_at = 0;
    forge::play_to_match(g, &wrecked_at);
    if (wrecked_at == 0) {
        std::fprintf(stderr, "forge_recording: the ship of seed %u is never wrecked; try another --seed\n", o.seed);
        std::exit(1);
    }
    for (std::size_t t = wrecked_at; t < g.ticks.size(); t++) g.ticks[t].controls = 0x1F;
    return matched(g);
}

// The same game with one run of controls written as two: bytes the game never writes.
std::vector<std::uint8_t> split_run(const Options& o)
{
    Recording r = forge::play_to_match(honest_game(o));
    std::size_t pos = 0;
    std::vector<std::uint8_t> records;
    bool split = false;
    while (pos < r.records.size()) {
        int controls = 0;
        std::uint32_t length = 0;
        read_run(r.records.data(), r.records.size(), &pos, &controls, &length);
        if (!split && length >= 2) {
            append_run(&records, controls, 1);
            append_run(&records, controls, length - 1);
            split = true;
        } else {
            append_run(&records, controls, length);
        }
    }
    r.records = records;
    return forge::file_of(r);
}

const Kind KINDS[] = {
    {"honest", "an honest game in format 3 (the base of the others)", honest},
    {"point-every-tick", "format 2: a point of the second timer on every tick", clock_forgery<point_every_tick>},
    {"million-points", "format 2: a million points in one tick", clock_forgery<million_points>},
    {"no-effects-steps", "format 2: no effects step in the whole game", clock_forgery<no_steps>},
    {"four-times-steps", "format 2: four times the clock's effects steps", clock_forgery<four_times_steps>},
    {"end-points-65535", "format 2: 65535 points after the last tick", end_points_65535},
    {"free-opening-state", "format 2: the generator's state after the opening chosen freely", free_opening_state},
    {"opening-beyond-bound", "format 3: an opening of more draws than a whole opening makes", opening_beyond_bound},
    {"interval-64", "format 3: a checkpoint every 64 ticks", interval<64, 3>},
    {"interval-65535", "format 3: a checkpoint every 65535 ticks", interval<65535, 3>},
    {"format2-interval-64", "format 2: a checkpoint every 64 ticks", interval<64, 2>},
    {"format2-interval-65535", "format 2: a checkpoint every 65535 ticks", interval<65535, 2>},
    {"format1-reserved-set", "format 1 with its reserved bytes set", reserved_set<1>},
    {"format3-date-set", "format 3: an ordinary game given a daily game's date (the bytes format 1 reserves)",
     reserved_set<3>},
    {"turbo", "an honest -turbo game (accelerate held on every tick)", turbo},
    {"turbo-bit-cleared", "the -turbo game with the header's switch bit cleared", turbo_bit_cleared},
    {"format1-of-game", "the honest game's world in format 1", same_game_in_format<1>},
    {"format2-of-game", "the honest game's world in format 2", same_game_in_format<2>},
    {"wreck-countdown-all-bits", "the honest game with every control bit set during the wreck's countdown",
     wreck_countdown_all_bits},
    {"split-run", "the honest game with one run of controls written as two", split_run},
};

// One line: "format V W x H switches S end E ticks N score S hash H", or "refused: <reason>" (exit 1).
int print_facts(const char* path)
{
    std::vector<std::uint8_t> bytes;
    int error = 0;
    if (read_whole_file(path, &bytes, &error) != WholeFile::READ) {
        std::printf("refused: cannot be read\n");
        return 1;
    }
    RecordingFacts f;
    std::string why;
    if (!read_recording_facts(bytes.data(), bytes.size(), &f, &why)) {
        std::printf("refused: %s\n", why.c_str());
        return 1;
    }
    std::printf("format %d %d x %d cheat %d turbo %d abandoned %d ticks %" PRIu32 " score %" PRId32 " hash %016" PRIx64 "\n",
                f.version, f.width, f.height, f.cheat, f.turbo, f.abandoned, f.ticks, f.score, f.end_hash);
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: forge_recording KIND OUT.vxr [--data demo.dat] [--seed N] [--ticks N] [--size WxH] "
                         "[--cheat]\n       forge_recording --list\n       forge_recording --facts FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Kind& k : KINDS) std::printf("%-26s %s\n", k.name, k.what);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--facts") == 0) return print_facts(argv[2]);
    if (argc < 3) return usage();
    const Kind* kind = nullptr;
    for (const Kind& k : KINDS)
        if (std::strcmp(k.name, argv[1]) == 0) kind = &k;
    if (!kind) {
        std::fprintf(stderr, "forge_recording: no kind %s (--list lists them)\n", argv[1]);
        return 2;
    }
    Options o;
    std::string data = VEXMOOR_FORGE_DATAFILE;
    for (int i = 3; i < argc; i++) {
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(argv[i], "--cheat") == 0)
            o.cheat = true;
        else if (value && std::strcmp(argv[i], "--data") == 0 && ++i)
            data = value;
        else if (value && std::strcmp(argv[i], "--seed") == 0 && ++i)
            o.seed = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
        else if (value && std::strcmp(argv[i], "--ticks") == 0 && ++i)
            o.ticks = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
        else if (value && std::strcmp(argv[i], "--size") == 0 && ++i) {
            if (std::sscanf(value, "%dx%d", &o.width, &o.height) != 2 || !screen_size_playable(o.width, o.height))
                return usage();
        } else
            return usage();
    }
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::fprintf(stderr, "forge_recording: the library does not start: %s\n", allegro_error);
        return 1;
    }
    set_color_depth(16);
    play_without_screen(o.width, o.height);  // the play field of the quick check
    datafile = load_datafile(data.c_str());
    if (!datafile || !create_particle_system() || !create_metaball_pool()) {
        std::fprintf(stderr, "forge_recording: cannot load %s\n", data.c_str());
        return 1;
    }
    game_sound = GameSound{[](const SAMPLE*, int, int, int, int) { return -1; },
                           [](const SAMPLE*, int, int, int, int) {}, [](const SAMPLE*) {}};
    const std::vector<std::uint8_t> bytes = kind->make(o);
    if (!replace_file(argv[2], bytes.data(), bytes.size(), 0644)) {
        std::fprintf(stderr, "forge_recording: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
