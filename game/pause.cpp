// pause.cpp -- pausing play: the pause key (P unless rebound) or Pause stops the world and starts it again,
// and a window that loses the keyboard focus pauses by itself. Nothing piles up meanwhile: resuming carries
// on exactly where play stopped, with no burst of catch-up ticks and no points for the paused time.
#include "game/engine_sound.h"
#include "game/game.h"
#include "game/game_loop.h"
#include "game/pause.h"
#include "present/present.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr int PAUSED_POLL_MS = 20;  // how often a paused game looks at the keys

bool pause_key_down() { return control_key_down(BIND_PAUSE) || key[KEY_PAUSE]; }

// A press is a key going down since the last look.
bool pause_key_pressed(PauseKeys* keys)
{
    const bool down = pause_key_down();
    const bool pressed = down && !keys->held;
    keys->held = down;
    return pressed;
}

}  // namespace

bool pause_requested(PauseKeys* keys)
{
    const bool pressed = pause_key_pressed(keys);
    return focus_lost.exchange(0) != 0 || pressed;
}

void begin_pause()
{
    remove_int(second_timer_proc);
    if (game.thrust > 0) adjust_engine_sound(0, 1000);
    game.paused = -1;
}

void end_pause()
{
    game.paused = 0;
    focus_lost = 0;
    game_ticks = 0;
    frame_count = 0;
    install_int(second_timer_proc, 1000);
    if (game.thrust > 0 && !game.ship_dead) {
        // The engine as the last control step left it; the next one sets it exactly again.
        adjust_engine_sound(engine_volume(game.thrust), game.thrusting ? 1000 : 500 + 20 * game.thrust);
    }
}

PauseStep pause_frame(PauseKeys* keys)
{
    if (key[KEY_ESC] || close_requested) return PauseStep::ABANDON;
    if (pause_key_pressed(keys)) return PauseStep::RESUME;
    return PauseStep::STAY;
}

void redraw_pause()
{
    redraw_play();
    present_frame();
}

bool run_pause(PauseKeys* keys)
{
    begin_pause();
    present_frame();  // one frame with the pause banner; it stays on the screen, animations frozen too
    PauseStep step = PauseStep::STAY;
    allow_hotkeys(ALL_HOTKEYS);
    while (step == PauseStep::STAY) {
        rest(PAUSED_POLL_MS);
        poll_keyboard();
        poll_joystick();
        if (run_hotkeys() || screen_note_changed()) redraw_pause();  // the frame is drawn once and stands
        step = pause_frame(keys);
    }
    allow_hotkeys(PLAY_HOTKEYS);
    end_pause();
    clear_key_buffer();  // the press that ended the pause must not be read again as a new one by play
    return step == PauseStep::ABANDON;
}

}  // namespace vexmoor
