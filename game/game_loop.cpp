// game_loop.cpp -- one whole game: the starting state, the opening, play at a fixed tick rate with one
// frame per batch of ticks, and the way out by Escape or through the GAME OVER box.
// Built on the Allegro 4 game library.
#include "effects/effects.h"
#include "game/game.h"
#include "game/game_loop.h"
#include "game/game_over.h"
#include "game/metaball_pool.h"
#include "game/opening.h"
#include "game/pause.h"
#include "game/typed_keys.h"
#include "game/world_update.h"
#include "present/present.h"
#include "replay/replay.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr int STARTING_NUKES = 3;
constexpr int STARTING_ALIENS = 2;

void reset_stars()
{
    for (ScrollStar& star : game.scroll_stars) {
        star.x = random_below(play_field_w());
        star.y = random_below(play_field_h());
        star.layer = rand() & 7;
        star.picture = nullptr;
    }
}

void reset_aliens()
{
    for (Alien& alien : game.aliens) {
        place_alien_above(alien);
        alien.hidden = -1;
        alien.destroyed = 0;
    }
    game.active_aliens = STARTING_ALIENS;
    game.alien_ramp = 0;
}

void start_play_timers()
{
    install_int(second_timer_proc, 1000);
    hook_tick_counter(game_timer_proc, world_tick_ms(play_field_w()));
    game_ticks = 0;
    focus_lost = 0;  // only a focus lost during play pauses it
}

void stop_play_timers()
{
    remove_int(second_timer_proc);
    unhook_tick_counter(game_timer_proc);
    game_sound.stop(data_sample(OBJ_ENGINE_SAMPLE));
}

// Runs the world until the death countdown ends; true when the player pressed Escape instead.
bool play_until_over()
{
    PauseKeys pause_keys;
    TypedKeys typed;
    while (!game.game_over) {
        poll_keyboard();
        poll_joystick();
        if (run_hotkeys()) redraw_play();
        read_typed_keys(&typed);
        if ((pause_requested(&pause_keys) || typed.pause) && run_pause(&pause_keys)) {
            game.game_over = -1;
            return true;
        }
        // After a stall the ticks pile up; a quit request cuts their catch-up short between two ticks.
        while (game_ticks > 0 && !game.game_over && !close_requested) {
            if (replay_ticks_exhausted()) {  // a playback ends where its recording ends, as Escape did there
                game.game_over = -1;
                return true;
            }
            run_world_tick();
            game_ticks--;
        }
        present_frame();
        frame_count++;
        if (key[KEY_ESC] || typed.escape || close_requested) {
            game.game_over = -1;
            return true;
        }
        give_input_a_turn();
        pace_frame();
    }
    return false;
}

}  // namespace

void redraw_play()
{
    // Every strategy composes its frames whole except the dirty rectangles, which copy what changed: the
    // next frame goes to the screen whole.
    clear_dirty_list(&dirty_list);
    clear_dirty_list(&last_dirty_list);
    clear_bitmap(back_buffer);
    dirty_list.overflowed = 1;
}

namespace {

void leave_by_escape()
{
    realign_pages();
    while (key[KEY_ESC] && !close_requested) {  // a key held for good cannot keep the program from quitting
        poll_keyboard();
        rest(1);
    }
}

}  // namespace

void run_world_tick()
{
    update_world(replay_tick_controls(read_player_controls()));
    replay_end_tick(world_state_hash);
}

void finish_play(bool abandoned)
{
    game.score += replay_end_points();
    replay_play_done(abandoned, game.score, world_state_hash());
}

namespace {

// A game played back unpaced makes no sound.
int silent_play(const SAMPLE*, int, int, int, int) { return -1; }
void silent_adjust(const SAMPLE*, int, int, int, int) {}
void silent_stop(const SAMPLE*) {}

}  // namespace

void play_game_unpaced(int frame_ticks)
{
    game_sound = GameSound{silent_play, silent_adjust, silent_stop};
    begin_game(NOT_DAILY);  // a playback's recording says whether it is a daily game
    begin_play();
    const bool frames = frame_ticks > 0;
    for (long tick = 1; !game.game_over && !replay_ticks_exhausted() && !close_requested; tick++) {
        run_world_tick();
        if (frames && tick % frame_ticks == 0) present_frame();
    }
    if (frames) present_frame();
    const bool abandoned = !game.game_over;
    game.game_over = -1;  // as Escape leaves it in a game that was abandoned
    finish_play(abandoned);
}

void reset_game()
{
    stop_midi();
    game.ship_dead = 0;
    game.game_over = 0;
    game.ship_x = (play_field_w() / 2) * 8;
    game.scroll_accumulator = 0;
    game.thrust = 0;
    game.ship_vx = 0;
    game.ship_frame = OBJ_SHIP_STRAIGHT;
    game.thrusting = 0;
    fps = 0;
    frame_count = 0;
    game.projectile_flags = 0;
    game.nukes_left = STARTING_NUKES;
    game.score = 0;
    game.paused = 0;
    game.clock_point_ms = 0;
    game.clock_step_ms = 0;
    clear_dirty_list(&dirty_list);
    clear_dirty_list(&last_dirty_list);
    game.control_delay = 0;
    game.control_divider = control_divider_for_width(play_field_w());
    reset_stars();
    reset_aliens();
    reset_particles();
    reset_metaballs();
}

namespace {

// A daily game's generator takes its date's state; an ordinary game's draws on from whatever came before.
void set_daily_state(int daily_day)
{
    if (daily_day != NOT_DAILY) set_rand_state(daily_rand_state(daily_day));
}

void play_one_game(int daily_day)
{
    allow_hotkeys(PLAY_HOTKEYS);  // taken during the opening too, and acted on once play begins
    begin_game(daily_day);
    run_opening();
    begin_play();
    start_play_timers();
    allow_hotkeys(PLAY_HOTKEYS);
    const bool quit_requested = play_until_over();
    stop_play_timers();
    finish_play(quit_requested);
    if (quit_requested)
        leave_by_escape();
    else
        show_game_over();
}

}  // namespace

void begin_game(int daily_day)
{
    set_daily_state(daily_day);  // before the recorder takes the start
    game.daily_day = replay_start_game(daily_day);
    reset_game();
    replay_opening_begins();
}

void begin_play()
{
    replay_opening_done();  // the recorder counts the opening's own draws
    set_daily_state(game.daily_day);
}

void play_game() { play_one_game(NOT_DAILY); }

void play_daily_game() { play_one_game(daily_game_today()); }

}  // namespace vexmoor
