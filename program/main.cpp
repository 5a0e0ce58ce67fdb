// main.cpp -- Vexmoor II's entry point: start-up, the loop between title screen and game, shutdown.
// Built on the Allegro 4 game library.
#include <cstdio>

#include "base/base.h"
#include "game/game.h"
#include "present/present.h"
#include "program/command_line.h"
#include "program/dialog_display.h"
#include "program/glow.h"
#include "program/gui_colours.h"
#include "program/kept_folders.h"
#include "program/long_lived_objects.h"
#include "program/method_dialog.h"
#include "program/remembered_choices.h"
#include "program/replay_run.h"
#include "program/settings_screen.h"
#include "program/startup.h"
#include "program/video_run.h"
#include "program/window_kind.h"
#include "replay/replay.h"
#include "shell/shell.h"
#include "title/title.h"

using namespace vexmoor;

namespace {

// The exit code of a start-up left before the game's mode is set: a cancel (the close button too) refuses
// the choices offered, 1; a quit signal is an ordinary quit, 0.
int start_abandoned() { return quit_signal_received() ? 0 : 1; }

}  // namespace

int main(int argc, char** argv)
{
    int card = GFX_AUTODETECT;
    int width = 640;
    int height = 480;
    int depth = 16;

    if (const HelpOrVersion which = find_help_or_version(argc, argv); which != HELP_OR_VERSION_NONE) {
        print_help_or_version(which, stdout);  // before the library starts: no display needed
        return 0;
    }
    if (!parse_switches(argc, argv)) return 1;  // a frame rate limit that cannot be, said on stderr
    if (!replay_parse_command_line(argc, argv)) return 1;  // a replay that cannot be played, said on stderr
    if (!video_parse_command_line(argc, argv)) return 1;   // a video that cannot be asked so, said on stderr
    if (video_requested()) return replay_render_video();     // needs no display nor sound card either
    if (replay_verifying()) return replay_verify();          // needs no display: nothing below runs

    if (allegro_init() != 0) {
        // Without an X display the library cannot start at all (and would crash further on).
        std::fprintf(stderr, "Vexmoor II could not start the game library: no X display could be opened "
                             "(is DISPLAY set?).\n");
        return 1;
    }
    install_quit_signal_handlers();
    if (!open_dialog_display()) {
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        allegro_message("Unable to set any graphic mode\n%s\n", allegro_error);
        return 1;
    }
    set_window_title("Vexmoor II");
    install_desktop_hooks();
    install_mouse();
    install_keyboard();
    keep_held_keys_held();
    install_hotkeys();
    set_hotkey_action(HOTKEY_SCREENSHOT, take_screenshot);
    set_hotkey_action(HOTKEY_SETTINGS, open_settings_screen);
    set_hotkey_action(HOTKEY_MUTE, toggle_mute);
    install_timer();
    start_input_log();
    start_frame_log();
    watch_quit_signals();
    install_devices();

    init_scroller_text();
    startup_pause();
    if (close_requested) return start_abandoned();  // no dialog after a quit request in the pause
    clear_bitmap(screen);
    setup_gui_colours();
    set_mouse_sprite(nullptr);

    recall_start_choices(&card, &width, &height, &depth);  // the two dialogs open on the last choices
    recall_settings();
    if (!fps_flag) frame_limit = settings.frame_limit;  // "-fps" holds for this run
    apply_sound_volumes();
    begin_dialog_pointer();  // where the dialogs are scaled; it goes as the game's mode is set
    // A quit signal cancels the dialogs too, but is an ordinary quit.
    if (!gfx_mode_select_ex(&card, &width, &height, &depth)) return start_abandoned();
    if (depth != 15 && depth != 16) fail_startup("Sorry, only 15 and 16 bpp are supported ;)\n");
    if (!screen_size_playable(width, height))
        fail_startup("Sorry, the game plays at %d x %d up to %d x %d only (%d x %d was chosen)\n", MIN_PLAY_WIDTH,
                     MIN_PLAY_HEIGHT, MAX_PLAY_WIDTH, MAX_PLAY_HEIGHT, width, height);
    if (const char* refusal = replay_refuse_screen(width, height)) fail_startup("%s", refusal);
    if (choose_animation_method(&animation_method) < 0) return start_abandoned();
    stop_watching_quit_signals();

    if (!set_game_mode(card, width, height, depth, animation_method))
        fail_startup("Error setting graphics mode\n%s\n", allegro_error);
    load_data_file();
    if (!build_glow_sprite()) fail_startup("Not enough memory for the nuke's glow image\n");
    create_long_lived_objects();
    prepare_strategy(animation_method);
    retrace_timing = vexmoor::timer_is_using_retrace();
    back_buffer = create_bitmap(SCREEN_W, SCREEN_H);
    if (!back_buffer) fail_startup("Not enough memory for a %d x %d back buffer\n", SCREEN_W, SCREEN_H);
    set_frame_rate(frame_limit_rate(frame_limit));
    set_hotkey_action(HOTKEY_FULLSCREEN, toggle_fullscreen);
    if (replay_playing()) {
        const int result = replay_watch();
        shutdown_program();
        return result;
    }
    remember_start_choices(card, width, height, depth, animation_method);  // the game has started with them
    say_what_cannot_be_kept();

    collect_credits();

    for (TitleChoice choice; (choice = title_screen()) != TitleChoice::QUIT;) {
        if (choice == TitleChoice::PLAY_DAILY)
            play_daily_game();
        else
            play_game();
    }

    shutdown_program();
    return 0;
}
END_OF_MAIN()
