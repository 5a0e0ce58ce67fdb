// fullscreen_mode_shim.cpp -- stands between the game and the library's set_gfx_mode when preloaded
// (LD_PRELOAD), to play the desktops the test X server is not: one whose monitor takes a while to change
// modes, and one where the fullscreen or windowed driver cannot be set at all.
//   FULLSCREEN_SHIM_DELAY_MS=N     every mode set after the game's first one takes N milliseconds longer
//   FULLSCREEN_SHIM_REFUSE=KIND    "fullscreen" or "window": the autodetect request for that kind fails,
//                                  as when no such driver works; the exact driver ids still pass
#include <allegro.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using SetGfxMode = int (*)(int, int, int, int, int);

int delay_ms()
{
    const char* delay = std::getenv("FULLSCREEN_SHIM_DELAY_MS");
    return delay ? std::atoi(delay) : 0;
}

bool refused(int card)
{
    const char* kind = std::getenv("FULLSCREEN_SHIM_REFUSE");
    if (!kind) return false;
    if (std::strcmp(kind, "fullscreen") == 0) return card == GFX_AUTODETECT_FULLSCREEN;
    if (std::strcmp(kind, "window") == 0) return card == GFX_AUTODETECT_WINDOWED;
    return false;
}

int modes_set = 0;  // the start-up's 320 x 240 mode is left as it is
SetGfxMode real_set_gfx_mode = nullptr;

}  // namespace

extern "C" int set_gfx_mode(int card, int w, int h, int v_w, int v_h)
{
    if (!real_set_gfx_mode) real_set_gfx_mode = reinterpret_cast<SetGfxMode>(dlsym(RTLD_NEXT, "set_gfx_mode"));
    if (card != GFX_TEXT && modes_set++ > 0 && delay_ms() > 0) {
        const timespec pause = {delay_ms() / 1000, (delay_ms() % 1000) * 1000000L};
        nanosleep(&pause, nullptr);
    }
    if (refused(card)) {
        ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, "refused by the test");
        return -1;
    }
    return real_set_gfx_mode(card, w, h, v_w, v_h);
}
