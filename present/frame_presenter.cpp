// frame_presenter.cpp -- stand-in until the frame presenter lands: shows an empty frame.
#include "present/present.h"
#include "shell/shell.h"

namespace vexmoor {

int current_page = 0;
char status_line[STATUS_LINE_SIZE];

void draw_overlay(BITMAP*) {}

void present_frame()
{
    clear_bitmap(back_buffer);
    blit(back_buffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
}

}  // namespace vexmoor
