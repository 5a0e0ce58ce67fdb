// record_games.cpp -- real recordings in bulk for the score server's load and kill runs: whole games
// played by the game's own world update, tick by tick, with a different random player each (steering,
// engine, shots, now and then a nuke), each recorded as the game records it and written as
// <folder>/game-<n>.vxr (format 3), one after another in one process as a player's games are. Every file is a
// finished game (the ship wrecked, the countdown over), so the server plays it again and stores it; a
// game the player survives past the tick limit is played again with the next seed. With a date
// (YYYY-MM-DD), every game is that date's daily game, as D on the title starts it.
//
// record_games <demo.dat> <count> <folder> [<width> <height> [<first seed> [<daily date>]]]   (needs no display)
// Built on the Allegro 4 game library.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "effects/effects.h"
#include "game/game.h"
#include "game/game_loop.h"
#include "game/world_update.h"
#include "replay/replay_session.h"
#include "shell/shell.h"
#include "tests/replay/random_player.h"

namespace {

using namespace vexmoor;

constexpr int MAX_TICKS = 60000;  // ten minutes at 640 wide; a longer game is left for another seed

int silent_play(const SAMPLE*, int, int, int, int) { return -1; }
void silent_adjust(const SAMPLE*, int, int, int, int) {}
void silent_stop(const SAMPLE*) {}


// Plays one game with the player of seed; true when it ended by GAME OVER (the file is then written).
bool record_game(std::uint32_t seed, const std::string& path, int daily_day)
{
    replay_session = ReplaySession{};
    replay_session.record_games = true;
    replay_session.record_path = path;
    set_rand_state(seed * 2654435761u);
    begin_game(daily_day);
    begin_play();  // no opening: none of its draws
    test::RandomPlayer player{seed};
    for (int t = 1; t <= MAX_TICKS && !game.game_over; t++) {
        player.press_keys();
        run_world_tick();  // the world's own clock gives its points and effects steps
    }
    const bool finished = game.game_over != 0;
    game.game_over = -1;
    if (finished) finish_play(false);
    return finished;
}

}  // namespace

int main(int argc, char** argv)
{
    int daily_day = NOT_DAILY;
    if (argc == 8 && !parse_date(argv[7], &daily_day)) {
        std::fprintf(stderr, "record_games: %s is not a date (YYYY-MM-DD)\n", argv[7]);
        return 2;
    }
    if (argc != 4 && argc != 6 && argc != 7 && argc != 8) {
        std::fprintf(stderr, "usage: %s <demo.dat> <count> <folder> [<width> <height> [<first seed> [<daily date>]]]\n",
                     argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[2]);
    const int width = argc > 4 ? std::atoi(argv[4]) : 640, height = argc > 5 ? std::atoi(argv[5]) : 480;
    std::uint32_t seed = argc > 6 ? std::uint32_t(std::strtoul(argv[6], nullptr, 10)) : 1;
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::fprintf(stderr, "record_games: the library does not start: %s\n", allegro_error);
        return 1;
    }
    set_color_depth(16);
    play_without_screen(width, height);  // a play field of that size, as the game's quick check has
    datafile = load_datafile(argv[1]);
    if (!datafile || !create_particle_system() || !create_metaball_pool()) {
        std::fprintf(stderr, "record_games: cannot load %s\n", argv[1]);
        return 1;
    }
    game_sound = GameSound{silent_play, silent_adjust, silent_stop};
    for (int n = 0; n < count; seed++) {
        char path[4096];
        std::snprintf(path, sizeof path, "%s/game-%04d.vxr", argv[3], n);
        if (record_game(seed, path, daily_day)) n++;
    }
    return 0;
}
