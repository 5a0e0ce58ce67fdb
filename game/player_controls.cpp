// player_controls.cpp -- the controls of one world tick as the player holds them: the bound keys and
// joystick 0, and -turbo's accelerate, as CONTROL_* bits. The world takes them as one value.
// Built on the Allegro 4 game library.
#include "game/game.h"
#include "replay/replay.h"
#include "shell/shell.h"

namespace vexmoor {

int read_player_controls()
{
    const JOYSTICK_INFO& stick = joy[0];
    int bits = 0;
    if (control_key_down(BIND_LEFT) || stick.stick[0].axis[0].d1) bits |= CONTROL_LEFT;
    if (control_key_down(BIND_RIGHT) || stick.stick[0].axis[0].d2) bits |= CONTROL_RIGHT;
    if (control_key_down(BIND_ACCELERATE) || stick.stick[0].axis[1].d1 || turbo_flag) bits |= CONTROL_ACCELERATE;
    if (control_key_down(BIND_FIRE) || joystick_button_held(settings.joystick_fire)) bits |= CONTROL_FIRE;
    if (control_key_down(BIND_NUKE) || joystick_button_held(settings.joystick_nuke)) bits |= CONTROL_NUKE;
    return bits;
}

}  // namespace vexmoor
