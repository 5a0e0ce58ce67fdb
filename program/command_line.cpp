// command_line.cpp -- the switches of the command line, and the usage and version texts.
#include <strings.h>

#include <charconv>
#include <cstdio>
#include <cstring>

#include "program/command_line.h"
#include "program/startup.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

// The frame-rate limit a word after "-fps" names: a whole number 0 .. MAX_FRAME_LIMIT, or "display". False
// for anything else.
bool read_frame_limit(const char* word, int* limit)
{
    // Tested before the number, since from_chars would refuse a word of letters;
    // FRAME_LIMIT_DISPLAY is stored without passing the range check below.
    if (strcasecmp(word, "display") == 0) {
        *limit = FRAME_LIMIT_DISPLAY;
        return true;
    }
    const char* end = word + std::strlen(word);
    int value = 0;
    // from_chars skips no leading space and takes no plus sign, so " 60" and "+60" are refused as
    // well.
    const auto [stop, error] = std::from_chars(word, end, value);
    // An empty word or a number too big for an int leaves value at 0, a valid limit, so error has
    // to be tested too. "60fps" gives 60 but stops at the f, short of end, and is refused. On
    // refusal *limit keeps its old value.
    if (error != std::errc{} || stop != end || value < 0 || value > MAX_FRAME_LIMIT) return false;
    *limit = value;
    return true;
}

// "-fps" at argv[i]: reads the word after it into frame_limit, or says on stderr why it cannot.
bool take_frame_limit(int argc, const char* const* argv, int i)
{
    // The next word is taken whatever it looks like: in "-fps -cheat", "-cheat" is read as the
    // limit and refused.
    if (i + 1 < argc && read_frame_limit(argv[i + 1], &frame_limit)) {
        fps_flag = 1;
        return true;
    }
    if (i + 1 < argc)
        std::fprintf(stderr, "%s takes a frame rate limit: 0 (as fast as possible), 1 to %d frames a second, or "
                             "display (the display's refresh rate); not \"%s\".\n", argv[i], MAX_FRAME_LIMIT, argv[i + 1]);
    else
        std::fprintf(stderr, "%s needs a frame rate limit after it: 0 (as fast as possible), 1 to %d frames a "
                             "second, or display (the display's refresh rate).\n", argv[i], MAX_FRAME_LIMIT);
    return false;
}

// The 1000 under -fps is plain text, while the messages above print MAX_FRAME_LIMIT; a change to
// that constant must be repeated here.
constexpr const char USAGE[] =
    "Usage: vexmoor [switches]\n"
    "Vexmoor II, a small arcade shooter. Switches are matched without regard to case.\n"
    "\n"
    "  -cheat          the ship is never wrecked\n"
    "  -turbo          the engine runs at full power all the time\n"
    "  -jumpstart      no pause before the mode selector\n"
    "  -reset          forget the remembered mode, strategy and settings\n"
    "  -daily          every key that leaves the title starts today's daily game (D does anyway)\n"
    "  -fps N          limit the frame rate: 0 (as fast as possible), 1 to 1000, or display\n"
    "  -record FILE    write the recording of the next game to FILE as well\n"
    "  -replay FILE    play the recording FILE back\n"
    "  -verify         with -replay: no window, no sound; the recorded game runs as fast as it can\n"
    "  --help          this text\n"
    "  --version       the game's version\n"
    "\n"
    "The high-score table and the recordings are kept in the folder the game starts in (the installed\n"
    "launcher's is ~/.local/share/vexmoor). See vexmoor(6).\n";

// VEXMOOR_VERSION has to be a string literal, as it is joined to its neighbours at compile time.
constexpr const char VERSION_TEXT[] =
    "Vexmoor II " VEXMOOR_VERSION "\n"
    "Copyright (c) 2026-2027 the Vexmoor II authors\n"
    "Free software under the MIT licence (Expat); its data file's fonts and instrument set keep their own\n"
    "licences (see the copyright file that comes with the game).\n";

}  // namespace

// The first match from the left wins, so "--version --help" gives the version. Words after other
// switches are looked at too: "-fps --help" gives the help.
HelpOrVersion find_help_or_version(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; i++) {
        if (strcasecmp(argv[i], "--help") == 0 || strcasecmp(argv[i], "-help") == 0) return HELP_OR_VERSION_HELP;
        if (strcasecmp(argv[i], "--version") == 0 || strcasecmp(argv[i], "-version") == 0)
            return HELP_OR_VERSION_VERSION;
    }
    return HELP_OR_VERSION_NONE;
}

void print_help_or_version(HelpOrVersion which, std::FILE* out)
{
    if (which == HELP_OR_VERSION_HELP) std::fputs(USAGE, out);
    if (which == HELP_OR_VERSION_VERSION) std::fputs(VERSION_TEXT, out);
}

// Flags are only ever set, so repeating a switch changes nothing, while a later "-fps" replaces
// the earlier limit. On false, whatever earlier switches set stays set.
bool parse_switches(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; i++) {
        if (strcasecmp(argv[i], "-cheat") == 0) cheat_flag = 1;
        if (strcasecmp(argv[i], "-turbo") == 0) turbo_flag = 1;
        if (strcasecmp(argv[i], "-jumpstart") == 0) jumpstart_flag = 1;
        if (strcasecmp(argv[i], "-reset") == 0) reset_flag = 1;
        if (strcasecmp(argv[i], "-daily") == 0) daily_flag = 1;
        if (strcasecmp(argv[i], "-fps") == 0) {
            // With "-fps 60 -turbo", i is 1 here, becomes 2 below and 3 in the loop, so "-turbo"
            // is read next.
            if (!take_frame_limit(argc, argv, i)) return false;
            i++;  // the limit is no switch of its own
        }
    }
    return true;
}

}  // namespace vexmoor
