// replay_run.cpp -- the command line of recordings, watching one as a game, the quick check that
// runs one as fast as it goes without a display, and the line that tells whether it matched.
#include "program/replay_run.h"

#include <strings.h>

#include <cstdio>
#include <string>

#include "game/game.h"
#include "program/startup.h"
#include "replay/replay.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

// The recording the command line plays back.
struct ReplayRun {
    std::string path;          // -replay FILE, empty when none
    bool verify = false;       // -verify: playback as fast as it goes
    bool interrupted = false;  // the quick check was stopped early by a quit request
};

ReplayRun run;
char refusal[512];

bool is_switch(const char* arg, const char* name) { return strcasecmp(arg, name) == 0; }

// Whether the word after a switch at argv[i] that takes a file name can be one; when it cannot (there is
// none, it is empty, or it is another switch, which the shell would apply as well), says so on stderr.
// A file whose name starts with '-' is still reachable as ./-name.
bool file_name_follows(int argc, const char* const* argv, int i)
{
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (next && next[0] != '\0' && next[0] != '-') return true;
    if (!next)
        std::fprintf(stderr, "%s needs the name of a replay file after it.\n", argv[i]);
    else if (next[0] == '\0')
        std::fprintf(stderr, "%s needs the name of a replay file after it, not an empty word.\n", argv[i]);
    else
        std::fprintf(stderr, "%s needs the name of a replay file after it, not the switch %s (write ./%s for a file "
                             "of that name).\n", argv[i], next, next);
    return false;
}

// A daily game's recording says so on a line of its own, before the playback and its end line.
void say_daily_game()
{
    if (replay_daily_day() == NOT_DAILY) return;
    char date[DATE_TEXT_SIZE];
    format_date(replay_daily_day(), date);
    std::printf("replay %s: the daily game of %s\n", run.path.c_str(), date);
    std::fflush(stdout);
}

}  // namespace

bool replay_parse_command_line(int argc, const char* const* argv)
{
    run = ReplayRun{};
    for (int i = 1; i < argc; i++) {
        const bool replay = is_switch(argv[i], "-replay");
        const bool record = is_switch(argv[i], "-record");
        if (is_switch(argv[i], "-verify")) run.verify = true;
        if (!replay && !record) continue;
        if (!file_name_follows(argc, argv, i)) return false;
        if (replay)
            run.path = argv[++i];
        else
            replay_record_next_game_to(argv[++i]);
    }
    replay_record_games(run.path.empty());
    if (run.path.empty()) {
        run.verify = false;
        return true;
    }
    std::string why;
    if (!replay_open(run.path.c_str(), &why)) {
        std::fprintf(stderr, "replay %s: it %s.\n", run.path.c_str(), why.c_str());
        return false;
    }
    say_daily_game();
    return true;
}

bool replay_verifying() { return replay_playing() && run.verify; }

const char* replay_refuse_screen(int width, int height)
{
    if (!replay_playing() || (width == replay_screen_w() && height == replay_screen_h())) return nullptr;
    std::snprintf(refusal, sizeof refusal, "The replay %s was recorded at %d x %d and plays back only at that size "
                                           "(%d x %d was chosen).\n",
                  run.path.c_str(), replay_screen_w(), replay_screen_h(), width, height);
    return refusal;
}

int report_playback()
{
    const PlaybackResult s = replay_result();
    if (run.interrupted) {
        char verdict[64] = "not checked to the end";
        if (s.first_difference)
            std::snprintf(verdict, sizeof verdict, "differs from the recording at tick %u", *s.first_difference);
        std::printf("replay %s: interrupted at tick %u of %u by a request to quit, %s\n", run.path.c_str(),
                    s.ticks_run, s.ticks_recorded, verdict);
    } else if (s.stopped_early && !s.first_difference)
        std::printf("replay %s: stopped at tick %u of %u, matches the recording until then\n", run.path.c_str(),
                    s.ticks_run, s.ticks_recorded);
    else if (!s.first_difference)
        std::printf("replay %s: score %d after %u ticks, matches the recording\n", run.path.c_str(),
                    game.score, s.ticks_run);
    else
        std::printf("replay %s: score %d after %u ticks, differs from the recording at tick %u\n",
                    run.path.c_str(), game.score, s.ticks_run, *s.first_difference);
    std::fflush(stdout);
    return !s.first_difference && !s.stopped_early ? 0 : 1;
}

void note_playback_interrupted() { run.interrupted = true; }

int replay_watch()
{
    play_game();
    return report_playback();
}

int replay_check()
{
    play_game_unpaced(0);
    run.interrupted = replay_result().stopped_early && close_requested;
    return report_playback();
}

int replay_verify()
{
    start_without_display(replay_screen_w(), replay_screen_h());
    const int result = replay_check();
    shutdown_without_display();
    return result;
}

}  // namespace vexmoor
