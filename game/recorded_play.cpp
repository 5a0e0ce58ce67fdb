// recorded_play.cpp -- a recorded game run a video frame at a time: the world's ticks up to the frame's
// moment, with the game's own sounds and music, and play's end as the game has it.
// Built on the Allegro 4 game library.
#include "game/game.h"
#include "game/game_loop.h"
#include "game/opening.h"
#include "game/world_update.h"
#include "replay/replay.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

long ticks_run = 0;

}  // namespace

void start_recorded_game()
{
    game_sound = GameSound{play_effect, adjust_effect, stop_sample};
    begin_game(NOT_DAILY);  // the recording says whether it is a daily game
    begin_play();
    play_midi(data_midi(OBJ_GAME_MUSIC), TRUE);
    midi_seek(PLAY_START_BEAT);
    frame_count = 0;
    fps = 0;
    install_int(second_timer_proc, 1000);
    ticks_run = 0;
}

bool run_recorded_ticks(long ticks)
{
    while (ticks_run < ticks && !game.game_over && !replay_ticks_exhausted() && !close_requested) {
        run_world_tick();
        ticks_run++;
    }
    return !game.game_over && !replay_ticks_exhausted() && !close_requested;
}

bool end_recorded_game()
{
    remove_int(second_timer_proc);
    game_sound.stop(data_sample(OBJ_ENGINE_SAMPLE));
    const bool abandoned = !game.game_over;
    game.game_over = -1;
    finish_play(abandoned);
    return !abandoned;
}

}  // namespace vexmoor
