// startup.cpp -- start-up and shutdown steps: devices, the game mode, the data file, the strategy's pages,
// the credits scan and the orderly release of everything at the end.
// Built on the Allegro 4 game library.
#include "program/startup.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/base.h"
#include "effects/effects.h"
#include "game/game.h"
#include "present/present.h"
#include "program/data_check.h"
#include "program/data_walk.h"
#include "program/glow.h"
#include "program/long_lived_objects.h"
#include "shell/shell.h"
#include "title/title.h"

namespace vexmoor {

void fail_startup(const char* format, ...)
{
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    end_scaled_picture();
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    allegro_message("%s", message);
    std::exit(1);
}

namespace {

// A start-up alert, with its pointer where the dialogs are scaled.
void startup_alert(const char* line)
{
    begin_dialog_pointer();
    alert(line, allegro_error, nullptr, nullptr, nullptr, 0, 0);
    end_dialog_pointer();
}

}  // namespace

void install_devices()
{
    if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0) {
        startup_alert("Error initialising sound");
        install_sound(DIGI_NONE, MIDI_NONE, nullptr);
    }
    if (install_joystick(JOY_TYPE_AUTODETECT) != 0) {
        startup_alert("Error initialising joystick");
        install_joystick(JOY_TYPE_NONE);
    }
}

void startup_pause()
{
    if (jumpstart_flag) return;
    const int start = retrace_count;
    while (retrace_count - start < 120 && !close_requested) rest(1);
}

namespace {

// Creates count video pages of the display's size; all are attempted, then all tested.
bool create_video_pages(int count)
{
    for (int i = 0; i < count; i++) video_page[i] = create_display_page();
    for (int i = 0; i < count; i++) {
        if (!video_page[i]) return false;
    }
    return true;
}

// Sets a mode of width x height with room for the strategy's pages where it needs them.
bool set_sized_mode(int card, int width, int height, int pages)
{
    if (pages > 0 && set_gfx_mode(card, width, height, width, height * pages) == 0) return true;
    return set_gfx_mode(card, width, height, 0, 0) == 0;
}

bool windowed_card(int card) { return card == GFX_AUTODETECT_WINDOWED || card == GFX_XWINDOWS; }

}  // namespace

void game_display_size(bool windowed, int width, int height, int window_scale, int* display_w, int* display_h)
{
    *display_w = width;
    *display_h = height;
    int desktop_w = 0, desktop_h = 0;
    if (get_desktop_resolution(&desktop_w, &desktop_h) != 0 || desktop_w < width || desktop_h < height) return;
    if (!windowed) {
        *display_w = desktop_w;
        *display_h = desktop_h;
        return;
    }
    const int largest = largest_window_scale(width, height, desktop_w, desktop_h);
    const int scale = window_scale > 0 ? std::min(window_scale, largest)
                                       : default_window_scale(width, height, desktop_w, desktop_h);
    *display_w = width * scale;
    *display_h = height * scale;
}

namespace {

// After a mode of 32 bits: the game's pictures keep the colour depth and the pixel layout a mode of their
// own depth has on X11 (red at the top, blue at the bottom), which the presenter's conversion for the
// display reads.
void keep_picture_depth(int depth)
{
    set_color_depth(depth);
    if (depth == 16) _rgb_r_shift_16 = 11, _rgb_g_shift_16 = 5, _rgb_b_shift_16 = 0;
    if (depth == 15) _rgb_r_shift_15 = 10, _rgb_g_shift_15 = 5, _rgb_b_shift_15 = 0;
}

// A display larger than the picture is set at the desktop's 32 bits where it has them: the presenter
// converts and enlarges the picture onto it in one pass, and the library has nothing left to convert for
// the X server. Elsewhere, and should that mode fail, the display has the picture's depth.
bool set_display_mode(int card, bool windowed, int width, int height, int depth, int pages)
{
    int display_w = 0, display_h = 0;
    game_display_size(windowed, width, height, settings.window_scale, &display_w, &display_h);
    if (display_w == width && display_h == height) return set_sized_mode(card, width, height, pages);
    if (desktop_color_depth() == 32 && (depth == 15 || depth == 16)) {
        set_color_depth(32);
        const bool set = set_sized_mode(card, display_w, display_h, pages);
        keep_picture_depth(depth);
        if (set) return true;
    }
    if (!set_sized_mode(card, display_w, display_h, pages)) return set_sized_mode(card, width, height, pages);
    return true;
}

}  // namespace

bool set_game_mode(int card, int width, int height, int depth, AnimationMethod method)
{
    end_scaled_picture();
    set_color_depth(depth);
    const int pages = video_pages_for(method);
    if (!set_display_mode(card, windowed_card(card), width, height, depth, pages)) return false;
    // A driver chosen by the library may come up windowed where fullscreen was asked for.
    if (!windowed_card(card) && is_windowed_mode() && (SCREEN_W != width || SCREEN_H != height) &&
        !set_display_mode(gfx_driver->id, true, width, height, depth, pages))
        return false;
    if (SCREEN_W == width && SCREEN_H == height) return true;
    if (begin_scaled_picture(width, height, static_cast<PictureFit>(settings.picture_fit))) return true;
    return set_sized_mode(card, width, height, pages);  // no memory for the picture: shown as it is
}

namespace {

// The executable's path. The library finds it only with a system driver that has a display; the kernel
// says it either way.
void executable_path(char* out, int size)
{
    std::error_code error;
    const std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (!error && !path.empty() && path.size() < static_cast<std::size_t>(size))
        std::snprintf(out, static_cast<std::size_t>(size), "%s", path.c_str());
    else
        get_executable_name(out, size);
}

// Loads demo.dat from the executable's folder into datafile (its path into path) or ends the process.
void load_checked_data_file(char* path, int size)
{
    char executable[256];
    executable_path(executable, sizeof executable);
    replace_filename(path, executable, "demo.dat", size);
    char problem[160];
    // A damaged file is refused before the library's loader trusts the sizes written in it.
    if (exists(path) && !check_data_file_structure(path, problem, sizeof problem))
        fail_startup("Error loading %s\n%s\n", path, problem);
    datafile = load_datafile(path);
    if (!datafile) fail_startup("Error loading %s\n", path);
    if (!check_data_file(datafile, problem, sizeof problem)) fail_startup("Error loading %s\n%s\n", path, problem);
}

}  // namespace

void load_data_file()
{
    char path[256];
    load_checked_data_file(path, sizeof path);
    keep_indexed_logo(path);
}

void start_without_display(int width, int height)
{
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::fprintf(stderr, "Vexmoor II could not start the game library: %s\n", allegro_error);
        std::exit(1);
    }
    install_quit_signal_handlers();
    set_color_depth(16);  // the pictures load as in a 16-bit mode; the world reads only their sizes
    play_without_screen(width, height);
    char path[256];
    load_checked_data_file(path, sizeof path);
    if (!create_particle_system()) fail_startup("Not enough memory for the fire effect\n");
    if (!create_metaball_pool()) fail_startup("Not enough memory for the metaball images\n");
}

void start_for_video(int width, int height, int frames_per_mix)
{
    char executable[256];
    char patches[256];
    executable_path(executable, sizeof executable);
    replace_filename(patches, executable, "patches.dat", sizeof patches);
    char problem[320];
    if (!start_offline_devices(width, height, frames_per_mix, patches, problem, sizeof problem)) {
        std::fprintf(stderr, "Vexmoor II could not start: %s\n", problem);
        std::exit(1);
    }
    install_quit_signal_handlers();
    char path[256];
    load_checked_data_file(path, sizeof path);
    set_palette(data_palette(OBJ_GAME_PALETTE));  // as play has it after the opening
    if (!build_glow_sprite()) fail_startup("Not enough memory for the nuke's glow image\n");
    if (!create_particle_system()) fail_startup("Not enough memory for the fire effect\n");
    if (!create_metaball_pool()) fail_startup("Not enough memory for the metaball images\n");
    back_buffer = create_bitmap(SCREEN_W, SCREEN_H);
    if (!back_buffer) fail_startup("Not enough memory for a %d x %d back buffer\n", SCREEN_W, SCREEN_H);
    animation_method = METHOD_DOUBLE_BUFFERED;
}

void shutdown_without_display()
{
    destroy_particle_system();
    destroy_metaball_pool();
    unload_datafile(datafile);
    datafile = nullptr;
    play_without_screen(0, 0);
    allegro_exit();
}

bool build_strategy_pages(AnimationMethod method, char* problem, std::size_t size)
{
    switch (method) {
    case METHOD_DOUBLE_BUFFERED:
    case METHOD_DIRTY_RECTANGLES:
        return true;
    case METHOD_SYNCED_FLIPPING:
        if (!timer_can_simulate_retrace()) {
            std::snprintf(problem, size, "Retrace syncing is not possible in this environment");
            return false;
        }
        timer_simulate_retrace(TRUE);
        [[fallthrough]];
    case METHOD_PAGE_FLIPPING:
        if (create_video_pages(2)) return true;
        std::snprintf(problem, size, "Not enough video memory for page flipping");
        return false;
    case METHOD_TRIPLE_BUFFERED:
        if (!(gfx_capabilities & GFX_CAN_TRIPLE_BUFFER)) enable_triple_buffer();
        if (!(gfx_capabilities & GFX_CAN_TRIPLE_BUFFER)) {
            char driver_name[256];
            ustrzcpy(driver_name, sizeof driver_name, gfx_driver->name);
            std::snprintf(problem, size, "The %s driver does not support triple buffering", driver_name);
            return false;
        }
        if (create_video_pages(3)) return true;
        std::snprintf(problem, size, "Not enough video memory for triple buffering");
        return false;
    }
    return true;
}

void prepare_strategy(AnimationMethod method)
{
    char problem[320];
    if (!build_strategy_pages(method, problem, sizeof problem)) fail_startup("%s\n", problem);
}

void collect_credits()
{
    text_mode(0);
    clear_bitmap(screen);
    textout_centre_ex(screen, font, "Scanning for author credits...", SCREEN_W / 2, SCREEN_H / 2 - 16,
                      makecol(160, 160, 160), text_background());
    if (SCREEN_W >= 640) scan_credits();
}

void shutdown_program()
{
    finish_screenshot();  // a screenshot being written goes into its file whole
    end_scaled_picture();
    destroy_bitmap(back_buffer);
    back_buffer = nullptr;
    const int pages = video_pages_for(animation_method);
    for (int i = 0; i < pages; i++) {
        destroy_bitmap(video_page[i]);
        video_page[i] = nullptr;
    }
    stop_midi();
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    free_credits();
    free_indexed_logo();
    unload_datafile(datafile);
    datafile = nullptr;
    destroy_long_lived_objects();
    allegro_exit();
}

}  // namespace vexmoor
