// play_pace.cpp -- the screen sizes a game is played at and the world tick's period at a width.
#include "shell/shell.h"

namespace vexmoor {

bool screen_size_playable(int width, int height)
{
    return width >= MIN_PLAY_WIDTH && width <= MAX_PLAY_WIDTH && height >= MIN_PLAY_HEIGHT && height <= MAX_PLAY_HEIGHT;
}

int world_tick_ms(int screen_width)
{
    constexpr int TICK_MS_AT_ONE_PIXEL = 6400;
    return screen_width > 0 && screen_width <= TICK_MS_AT_ONE_PIXEL ? TICK_MS_AT_ONE_PIXEL / screen_width : 1;
}

}  // namespace vexmoor
