// offline_devices.cpp -- the library started with no X display and no sound card, its devices driven by
// the caller: a screen in memory, a clock that moves only when told, and a sound card whose mix the caller
// takes. Rendering a recording to video runs the game's own drawing, mixer and music on them, faster than
// real time and the same on every machine.
// Built on the Allegro 4 game library.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr int OFFLINE_ID = AL_ID('V', 'X', 'O', 'F');

// The system without devices runs the library's timer queue and mixer on the caller's thread alone, but
// the library still asks for its locks (recursive ones, as on every system of the library's).
void* create_lock() { return new std::recursive_mutex; }
void destroy_lock(void* lock) { delete static_cast<std::recursive_mutex*>(lock); }
void take_lock(void* lock)
{
    if (lock) static_cast<std::recursive_mutex*>(lock)->lock();
}
void give_lock(void* lock)
{
    if (lock) static_cast<std::recursive_mutex*>(lock)->unlock();
}

// ---- The screen: a memory bitmap, colours laid out as the X11 drivers lay out a 15- or 16-bit display ----

BITMAP* offline_screen_init(int w, int h, int, int, int depth);
void offline_screen_exit(BITMAP*) {}

GFX_DRIVER offline_screen = {
    OFFLINE_ID, "offline", "a screen in memory", "offline", offline_screen_init, offline_screen_exit,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    0, 0, TRUE, 0, 0, 0, 0, FALSE};

BITMAP* offline_screen_init(int w, int h, int, int, int depth)
{
    if (depth != 15 && depth != 16) return nullptr;
    _rgb_r_shift_15 = 10;
    _rgb_g_shift_15 = 5;
    _rgb_b_shift_15 = 0;
    _rgb_r_shift_16 = 11;
    _rgb_g_shift_16 = 5;
    _rgb_b_shift_16 = 0;
    BITMAP* bitmap = create_bitmap_ex(depth, w, h);
    if (!bitmap) return nullptr;
    offline_screen.w = w;
    offline_screen.h = h;
    return bitmap;
}

// ---- The clock: the library's timer queue, moved on by advance_offline_clock ----

int offline_clock_init() { return 0; }
void offline_clock_exit() {}

TIMER_DRIVER offline_clock = {OFFLINE_ID,         "offline", "a clock moved by the caller", "offline",
                              offline_clock_init, offline_clock_exit, nullptr, nullptr, nullptr, nullptr,
                              nullptr,            nullptr,   nullptr};

// ---- The sound card: the library's own mixer, into a buffer the caller takes ----

int mix_frames = 0;  // stereo frames a mix makes

int offline_sound_detect(int) { return TRUE; }
int offline_sound_init(int, int voices);
void offline_sound_exit(int) { _mixer_exit(); }

DIGI_DRIVER offline_sound = {
    OFFLINE_ID, "offline", "a sound card mixed by the caller", "offline", 0, 0, MIXER_MAX_SFX, MIXER_DEF_SFX,
    offline_sound_detect, offline_sound_init, offline_sound_exit, nullptr, nullptr, nullptr, nullptr, nullptr,
    _mixer_init_voice, _mixer_release_voice, _mixer_start_voice, _mixer_stop_voice, _mixer_loop_voice,
    _mixer_get_position, _mixer_set_position, _mixer_get_volume, _mixer_set_volume, _mixer_ramp_volume,
    _mixer_stop_volume_ramp, _mixer_get_frequency, _mixer_set_frequency, _mixer_sweep_frequency,
    _mixer_stop_frequency_sweep, _mixer_get_pan, _mixer_set_pan, _mixer_sweep_pan, _mixer_stop_pan_sweep,
    _mixer_set_echo, _mixer_set_tremolo, _mixer_set_vibrato, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr};

int offline_sound_init(int, int voices)
{
    offline_sound.voices = voices;
    // The mixer's buffer length counts samples of both channels.
    return _mixer_init(mix_frames * 2, OFFLINE_SOUND_RATE, TRUE, TRUE, &offline_sound.voices) != 0 ? -1 : 0;
}

_DRIVER_INFO offline_screens[] = {{OFFLINE_ID, &offline_screen, TRUE}, {0, nullptr, 0}};
_DRIVER_INFO offline_clocks[] = {{OFFLINE_ID, &offline_clock, TRUE}, {0, nullptr, 0}};
_DRIVER_INFO offline_sounds[] = {{OFFLINE_ID, &offline_sound, TRUE}, {0, nullptr, 0}};
_DRIVER_INFO offline_synths[] = {{MIDI_DIGMID, &midi_digmid, TRUE}, {0, nullptr, 0}};

_DRIVER_INFO* screens() { return offline_screens; }
_DRIVER_INFO* clocks() { return offline_clocks; }
_DRIVER_INFO* sounds() { return offline_sounds; }
_DRIVER_INFO* synths() { return offline_synths; }

long clock_remainder = 0;  // microseconds not yet handed to the timer queue, times TIMERS_PER_SECOND

}  // namespace

bool start_offline_devices(int width, int height, int frames_per_mix, const char* patches, char* problem,
                           std::size_t size)
{
    // The system without devices names no drivers of its own; these lists give it ours.
    system_none.create_mutex = create_lock;
    system_none.destroy_mutex = destroy_lock;
    system_none.lock_mutex = take_lock;
    system_none.unlock_mutex = give_lock;
    system_none.gfx_drivers = screens;
    system_none.timer_drivers = clocks;
    system_none.digi_drivers = sounds;
    system_none.midi_drivers = synths;
    mix_frames = frames_per_mix;
    clock_remainder = 0;
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::snprintf(problem, size, "the game library could not start: %s", allegro_error);
        return false;
    }
    // The synthesizer's instruments, by an absolute path, in a configuration held in memory only: a value
    // set in the library's own configuration would be written to allegro.cfg beside the executable at exit.
    char instruments[4200];
    const int length = std::snprintf(instruments, sizeof instruments, "[sound]\npatches = %s\n", patches);
    if (length < 0 || std::size_t(length) >= sizeof instruments) {
        std::snprintf(problem, size, "the instrument set's path is too long");
        return false;
    }
    override_config_data(instruments, length);
    set_color_depth(16);
    if (install_timer() != 0 || set_gfx_mode(OFFLINE_ID, width, height, 0, 0) != 0) {
        std::snprintf(problem, size, "the game library could not make a screen in memory: %s", allegro_error);
        return false;
    }
    if (install_sound(OFFLINE_ID, MIDI_DIGMID, nullptr) != 0) {
        std::snprintf(problem, size, "the game library could not start its mixer and synthesizer: %s", allegro_error);
        return false;
    }
    return true;
}

void advance_offline_clock(long microseconds)
{
    // The queue counts in the library's timer units; what does not make a whole unit waits for the next call.
    const long long units = static_cast<long long>(microseconds) * TIMERS_PER_SECOND + clock_remainder;
    clock_remainder = static_cast<long>(units % 1000000);
    _handle_timer_tick(static_cast<int>(units / 1000000));
}

void mix_offline_sound(std::int16_t* out)
{
    // The mixer writes unsigned samples when not asked for signed ones; signed is what the encoder takes.
    _mix_some_samples(reinterpret_cast<uintptr_t>(out), 0, TRUE);
}

}  // namespace vexmoor
