// play_field.cpp -- the play field's size: the screen's, or the one given for play without a screen.
#include "shell/shell.h"

namespace vexmoor {

namespace {

int width_without_screen = 0;  // 0 while the field is the screen
int height_without_screen = 0;

}  // namespace

void play_without_screen(int width, int height)
{
    width_without_screen = width;
    height_without_screen = height;
}

int play_field_w() { return width_without_screen > 0 ? width_without_screen : SCREEN_W; }

int play_field_h() { return width_without_screen > 0 ? height_without_screen : SCREEN_H; }

}  // namespace vexmoor
