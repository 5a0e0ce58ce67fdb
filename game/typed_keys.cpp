// typed_keys.cpp -- the keys typed during play that must never go unheard: Escape and the pause keys are
// taken from the library's key buffer as well as from the key array, so that a tap shorter than a frame
// (pressed and released between two looks at the array) still counts.
#include "game/game.h"
#include "game/typed_keys.h"
#include "shell/shell.h"

namespace vexmoor {

void read_typed_keys(TypedKeys* typed)
{
    typed->escape = false;
    typed->pause = false;
    while (keypressed()) {
        const int scancode = readkey() >> 8;
        if (scancode == KEY_ESC) typed->escape = true;
        if (scancode == settings.keys[BIND_PAUSE] || scancode == KEY_PAUSE) typed->pause = true;
    }
}

}  // namespace vexmoor
