// play_pace.cpp -- the screen sizes a game is played at and the world tick's period at a width.
#include "shell/shell.h"

namespace vexmoor {

bool screen_size_playable(int width, int height)
{
    return width >= MIN_PLAY_WIDTH && width <= MAX_PLAY_WIDTH && height >= MIN_PLAY_HEIGHT && height <= MAX_PLAY_HEIGHT;
}

int period_per_pixel_ms(int span_ms, int screen_width)
{
    return screen_width > 0 && screen_width <= span_ms ? span_ms / screen_width : 1;
}

int world_tick_ms(int screen_width)
{
    constexpr int TICK_MS_AT_ONE_PIXEL = 6400;
    return period_per_pixel_ms(TICK_MS_AT_ONE_PIXEL, screen_width);
}

}  // namespace vexmoor
