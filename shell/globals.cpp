// globals.cpp -- the program-wide state owned by the shell: switches, strategy, resources, timer counters.
// Built on the Allegro 4 game library.
#include "shell/shell.h"

namespace vexmoor {

int cheat_flag = 0;
int turbo_flag = 0;
int jumpstart_flag = 0;
int reset_flag = 0;
int fps_flag = 0;
int daily_flag = 0;
int frame_limit = FRAME_LIMIT_NONE;
Settings settings;

AnimationMethod animation_method = METHOD_DIRTY_RECTANGLES;
int retrace_timing = 0;

DATAFILE* datafile = nullptr;
BITMAP* back_buffer = nullptr;
BITMAP* video_page[3] = {nullptr, nullptr, nullptr};
BITMAP* glow_sprite = nullptr;

std::atomic<int> game_ticks{0};
std::atomic<int> anim_ticks{0};
std::atomic<int> frame_count{0};
std::atomic<int> fps{0};

}  // namespace vexmoor
