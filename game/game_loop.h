// game_loop.h -- the steps of a game and play itself, as play_game runs them.
#pragma once

namespace vexmoor {

// The steps of a game, in the order play_game runs them (run_opening, opening.h, comes between reset_game
// and begin_play).
// The game starts: a daily game's generator takes its date's state (daily_day; NOT_DAILY for an ordinary
// game), the recorder starts (a playback restores the recorded start and its daily game's date), which
// game.daily_day then holds, reset_game, and the recorder marks where the opening begins.
void begin_game(int daily_day);
void reset_game();    // stops the title music and sets the starting state; draws the stars and aliens
// Play starts, after the opening however it ended (it draws from the generator as long as it runs): the
// recorder keeps the opening's draws (a playback makes the recorded ones), then a daily game's generator
// takes its date's state again.
void begin_play();
// Once play has ended and its timers are stopped: a format 2 playback's points after its last tick join
// the score, then the recorder gets the final score and the world's state hash.
// abandoned: play was left by Escape (or a playback ran out of ticks) rather than by the death countdown.
void finish_play(bool abandoned);
// Draws play's next frame whole, after a hotkey's action set the mode anew or covered the screen
// (run_hotkeys returned true).
void redraw_play();

}  // namespace vexmoor
