// joystick.cpp -- the joystick buttons that skip the opening, end the GAME OVER box and leave the title.
#include "shell/shell.h"

namespace vexmoor {

bool joystick_button_down() { return joy[0].button[0].b || joy[0].button[1].b; }

}  // namespace vexmoor
