// operator_commands.cpp -- the operator's command lines: each one read whole before anything is opened,
// then one store or one file operation, its outcome on standard error.
#include "server/operator_commands.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "server/backup.h"
#include "server/moderation.h"
#include "server/score_store.h"
#include "server/server_config.h"
#include "server/video_library.h"
#include "server/verifier_location.h"
#include "server/video_renderer.h"
#include "server/work_area.h"

namespace vexmoor::scores {

// Runs one operator command from its arguments to an exit code. The arguments are first read into
// a Command and checked as a whole, so a usage error ends the run before any database or file is
// opened. Backup and restore then work on files directly, while the other commands open an
// existing store and pass it on. StoreError from those store commands is caught in one place and
// becomes a message and a failure code.
const char OPERATOR_USAGE[] =
    "\n"
    "Operator commands, on the database of a running server or of a stopped one:\n"
    "  vexmoor-scores remove ID --reason TEXT [--ban] [--ban-prefix-hours N] --db WHERE\n"
    "                          removes score ID and its recording; --ban keeps the same game from being\n"
    "                          stored again, --ban-prefix-hours refuses its sender's network for N hours\n"
    "                          (and its video, in --videos DIR: by default where the server keeps them)\n"
    "  vexmoor-scores removed --db WHERE\n"
    "                          lists what was removed, when and why\n"
    "  vexmoor-scores backup FILE --db WHERE\n"
    "                          writes a consistent copy of a SQLite database to a new FILE\n"
    "  vexmoor-scores restore FILE --db WHERE\n"
    "                          puts such a copy back (stop the server first)\n"
    "  With PostgreSQL, pg_dump and pg_restore take and restore the copy (see the documentation).\n"
    "  vexmoor-scores render-videos --db WHERE [--videos DIR] [--renderers N] [--verifier PATH]\n"
    "                          renders the videos of the first 10 places of every table that are\n"
    "                          missing (after a restore, or of scores from before videos), N at once\n"
    "                          (1), beside a running server or without one; exit code 1 if one failed\n";

namespace {

constexpr int DONE = 0, FAILED = 1, USAGE = 2;
// 8784 hours, a leap year; it also keeps the value well inside the int it is stored in.
constexpr int MAX_BAN_HOURS = 24 * 366;

struct Command {
    std::string name;
    std::vector<std::string> operands;  // what is not an option, in order
    std::string database;
    RemoveOrder order;
    std::string videos;     // --videos, or where the server keeps them
    std::string verifier;   // --verifier (render-videos), or the server's default
    int renderers = 1;      // --renderers (render-videos)
};

bool is_postgres(const std::string& where)
{
    return where.starts_with("postgresql://") || where.starts_with("postgres://");
}

int usage(const std::string& why)
{
    std::fprintf(stderr, "vexmoor-scores: %s (see --help)\n", why.c_str());
    return USAGE;
}

// The whole text must be the number: "12x" stops at the x and is refused, as are an empty text, a
// leading space and a plus sign. A number that parses but lies outside low..high is still written
// to value, so callers use it only after true.
bool read_number(const std::string& text, long long low, long long high, long long* value)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size() && *value >= low && *value <= high;
}

// Reads the options after the command's name; empty when they read, the reason otherwise.
std::string read_options(int argc, const char* const* argv, Command* command)
{
    // Starts at 2 because argv[1] is the command's name, already stored in the Command. Options
    // and operands may come in any order.
    for (int i = 2; i < argc; i++) {
        const std::string arg = argv[i];
        // The one option without a value, so it has to be handled before the code below takes the
        // next argument as one.
        if (arg == "--ban") {
            command->order.ban_game = true;
            continue;
        }
        // Only a double dash marks an option; an argument such as "-5" lands among the operands
        // and is judged there.
        if (!arg.starts_with("--")) {
            command->operands.push_back(arg);
            continue;
        }
        if (i + 1 >= argc) return arg + " needs a value after it";
        // Takes the next argument whatever it looks like, and moves i past it so that it is not
        // read again as an option or operand.
        const std::string value = argv[++i];
        long long hours = 0;
        const bool rendering = command->name == "render-videos";
        if (arg == "--db") {
            command->database = value;
        } else if (arg == "--videos" && (rendering || command->name == "remove")) {
            if (value.empty()) return "--videos needs a folder";
            command->videos = value;
        } else if (arg == "--verifier" && rendering) {
            command->verifier = value;
        } else if (arg == "--renderers" && rendering) {
            long long n = 0;
            if (!read_number(value, 1, 64, &n)) return "--renderers takes a whole number from 1 to 64";
            command->renderers = int(n);
        } else if (arg == "--reason") {
            command->order.reason = value;
        } else if (arg == "--ban-prefix-hours") {
            if (!read_number(value, 1, MAX_BAN_HOURS, &hours))
                return "--ban-prefix-hours takes a whole number of hours from 1 to " + std::to_string(MAX_BAN_HOURS);
            command->order.ban_prefix_hours = int(hours);
        } else {
            return "unknown option " + arg + " for " + command->name;
        }
    }
    if (command->database.empty()) return command->name + " needs --db: the server's SQLite file or PostgreSQL database";
    // Has to wait until the loop is over, since the default is derived from --db, which may come
    // after the other options.
    if (command->videos.empty()) command->videos = default_video_folder(command->database);
    // removed and render-videos take no operand; remove takes an id, and backup and restore take a
    // file. Checking the count here is what makes operands[0] valid below and in copy.
    const std::size_t wanted = command->name == "removed" || command->name == "render-videos" ? 0 : 1;
    if (command->operands.size() != wanted)
        return command->name + (wanted ? " takes one " + std::string(command->name == "remove" ? "score id" : "file")
                                       : " takes no argument besides --db");
    const bool removing = command->name == "remove";
    // The loop accepts these three options for every command, so they are turned down here. Hours
    // other than 0 mean the option was given, because read_number refuses 0.
    if (!removing && (command->order.ban_game || command->order.ban_prefix_hours || !command->order.reason.empty()))
        return "--reason, --ban and --ban-prefix-hours go with remove only";
    if (removing) {
        long long id = 0;
        if (!read_number(command->operands[0], 1, (1LL << 62), &id)) return "remove takes a score id (a whole number)";
        command->order.id = id;
        // Also catches a missing --reason, which leaves the text empty.
        if (const std::string why = check_reason(command->order.reason); !why.empty()) return why;
    }
    return "";
}

// The store of a database that must exist already: an operator's command never makes a new one.
std::unique_ptr<ScoreStore> open_existing(const std::string& where)
{
    // Only a SQLite database is a path whose existence can be tested; a PostgreSQL address goes
    // straight to open_store. The exception is reported by run_operator_command.
    if (!is_postgres(where) && access(where.c_str(), F_OK) != 0) throw StoreError("there is no database at " + where);
    return open_store(where, 1);
}

int copy(const Command& command)
{
    const std::string& file = command.operands[0];
    // Nothing is copied in this case, so the advice comes with a failure code and a script does
    // not take it for a finished backup.
    if (is_postgres(command.database)) {
        std::fprintf(stderr,
                     "vexmoor-scores: with PostgreSQL, pg_dump takes the copy while the servers serve:\n"
                     "  pg_dump --format=custom --file=%s DATABASE\n"
                     "and pg_restore puts it back: pg_restore --clean --if-exists --dbname=DATABASE %s\n",
                     file.c_str(), file.c_str());
        return FAILED;
    }
    const bool backup = command.name == "backup";
    // Both calls take the source first, so the database and the file change places between backup
    // and restore.
    const CopyResult result = backup ? backup_sqlite(command.database, file) : restore_sqlite(file, command.database);
    if (!result.ok) {
        std::fprintf(stderr, "vexmoor-scores: %s\n", result.error.c_str());
        return FAILED;
    }
    if (backup)
        std::fprintf(stderr, "vexmoor-scores: backed up %lld scores with their recordings from %s to %s\n",
                     static_cast<long long>(result.scores), command.database.c_str(), file.c_str());
    else
        std::fprintf(stderr, "vexmoor-scores: restored %s from %s: %lld scores\n", command.database.c_str(),
                     file.c_str(), static_cast<long long>(result.scores));
    return DONE;
}

// Renders what is missing and says how it went: 0 when nothing failed.
int render_videos(ScoreStore& store, const Command& command)
{
    // The folder, the game's executable and the work area are checked in turn before the renderer
    // is built, so each problem ends the command with its own message.
    const VideoLibrary library(command.videos);
    std::string why;
    if (!library.prepare(&why)) {
        std::fprintf(stderr, "vexmoor-scores: %s\n", why.c_str());
        return FAILED;
    }
    VerifierSettings game;
    game.program = command.verifier.empty() ? default_verifier() : command.verifier;
    if (access(game.program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "vexmoor-scores: the game %s cannot be run (give its executable with --verifier)\n",
                     game.program.c_str());
        return FAILED;
    }
    game.env = verifier_environment();
    // Declared before the renderer and therefore destroyed after it, so the area object outlives
    // the renders that use its path.
    const std::unique_ptr<WorkArea> area = WorkArea::make(&why);
    if (!area) {
        std::fprintf(stderr, "vexmoor-scores: %s\n", why.c_str());
        return FAILED;
    }
    game.work_area = area->path();
    VideoSettings settings;
    settings.folder = command.videos;
    settings.renderers = command.renderers;
    VideoRenderer renderer(store, library, settings, game, stderr);
    int present = 0;
    // Returns the counts of this run, and present receives how many videos were there already.
    const RenderCounts counts = renderer.render_missing(&present);
    std::fprintf(stderr, "vexmoor-scores: videos in %s: %d rendered, %d failed, %d there already%s\n", command.videos.c_str(),
                 counts.rendered, counts.failed, present,
                 counts.gone ? (", " + std::to_string(counts.gone) + " of scores removed meanwhile").c_str() : "");
    // Scores removed during the run are reported but do not count as failures.
    return counts.failed == 0 ? DONE : FAILED;
}

}  // namespace

// main asks this before it parses the server's own options. A new command needs its name here, its
// operand count in read_options and a branch in run_operator_command, where a name not handled
// earlier is treated as remove.
bool is_operator_command(std::string_view first)
{
    return first == "remove" || first == "removed" || first == "backup" || first == "restore" || first == "render-videos";
}

int run_operator_command(int argc, const char* const* argv)
{
    Command command;
    command.name = argv[1];
    if (const std::string why = read_options(argc, argv, &command); !why.empty()) return usage(why);
    // Leaves before a store is opened, since the copy works from the database's path.
    if (command.name == "backup" || command.name == "restore") return copy(command);
    try {
        const std::unique_ptr<ScoreStore> store = open_existing(command.database);
        if (command.name == "removed") {
            list_removed(*store, stdout);
            // Output to a file or pipe may sit in the buffer until now, so a write error such as a
            // full disk can first show in this flush.
            return std::fflush(stdout) == 0 ? DONE : FAILED;
        }
        if (command.name == "render-videos") return render_videos(*store, command);
        const VideoLibrary videos(command.videos);
        return remove_score(*store, command.order, stderr, &videos);
    } catch (const StoreError& e) {
        std::fprintf(stderr, "vexmoor-scores: %s (nothing was changed)\n", e.what());
        return FAILED;
    }
}

}  // namespace vexmoor::scores
