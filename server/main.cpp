// main.cpp -- vexmoor-scores, the hall of fame of Vexmoor II: reads the command line, opens the database,
// serves HTTP until SIGTERM or SIGINT, then lets the requests under way finish and ends with exit code 0.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "server/hall_of_fame.h"
#include "server/http_front.h"
#include "server/logo.h"
#include "server/operator_commands.h"
#include "server/routes.h"
#include "server/server_config.h"
#include "server/video_library.h"
#include "server/video_renderer.h"
#include "server/work_area.h"

namespace {

using namespace vexmoor::scores;

constexpr int EXIT_USAGE = 2;
constexpr rlim_t SPARE_FILES = 64;  // descriptors besides the connections: database, verifiers, logs

// The signals that stop the server, blocked in every thread and taken by sigwait in main.
sigset_t stop_signals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// The database as the log may show it: a PostgreSQL connection string may hold a password.
std::string shown_database(const std::string& where)
{
    return where.find("://") == std::string::npos ? where : "PostgreSQL";
}

// Every connection is a descriptor: the soft limit goes up to the hard one, and the connections at once
// stay below what it allows.
void fit_open_files(ServerConfig* config)
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
    const rlim_t room = files.rlim_cur > 2 * SPARE_FILES ? files.rlim_cur - SPARE_FILES : SPARE_FILES;
    if (rlim_t(config->max_connections) > room) {
        std::fprintf(stderr, "vexmoor-scores: at most %llu connections at once (the limit of open files is %llu)\n",
                     static_cast<unsigned long long>(room / 2), static_cast<unsigned long long>(files.rlim_cur));
        config->max_connections = int(room / 2);
    }
}

int serve(ServerConfig config)
{
    if (access(config.verifier.program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "vexmoor-scores: the verifier %s cannot be run (give the game's executable with --verifier)\n",
                     config.verifier.program.c_str());
        return 1;
    }
    fit_open_files(&config);
    if (const int swept = sweep_work_folders(); swept > 0)
        std::fprintf(stderr, "vexmoor-scores: removed %d work folders left by a server that was killed\n", swept);
    std::string why;
    const std::unique_ptr<WorkArea> area = WorkArea::make(&why);
    if (!area) {
        std::fprintf(stderr, "vexmoor-scores: %s\n", why.c_str());
        return 1;
    }
    config.verifier.work_area = area->path();
    std::unique_ptr<ScoreStore> store;
    try {
        // A connection for each thread that answers, each verifier, each renderer, the renderers' look at
        // what is missing, and a few submissions being checked.
        store = open_store(config.database, config.threads + config.verifier.at_once + config.videos.renderers + 5);
    } catch (const StoreError& e) {
        std::fprintf(stderr, "vexmoor-scores: %s\n", e.what());
        return 1;
    }
    const VideoLibrary videos(config.videos.folder);
    if (!videos.prepare(&why)) {
        // Without renders the folder is only read: the videos there are served, the rest answer 404.
        std::fprintf(stderr, "vexmoor-scores: %s%s\n", why.c_str(),
                     config.videos.renderers > 0 ? " (give another with --videos, or --renderers 0)" : "");
        if (config.videos.renderers > 0) return 1;
    }
    // The renders' limits are their own; they run the verifier's program in the same work area.
    VideoRenderer renderer(*store, videos, config.videos, config.verifier, stderr);
    HallOfFame hall(*store, config);
    hall.on_stored([&renderer](const ScoreRow& row, std::int64_t rank) { renderer.offer(row, rank); });
    Routes routes(hall, config, logo_png(), videos);
    HttpFront front(routes, front_limits(config), config.trusted_proxies, !config.quiet);
    const int port = front.start(config.host, config.port, &why);
    if (port <= 0) {
        std::fprintf(stderr, "vexmoor-scores: %s\n", why.c_str());
        return 1;
    }
    const bool ipv6 = config.host.find(':') != std::string::npos;
    std::fprintf(stderr, "vexmoor-scores: serving http://%s%s%s:%d/ with %s\n", ipv6 ? "[" : "", config.host.c_str(),
                 ipv6 ? "]" : "", port, shown_database(config.database).c_str());
    if (config.videos.renderers > 0)
        std::fprintf(stderr, "vexmoor-scores: videos of the best games in %s, %d rendered at once\n",
                     config.videos.folder.c_str(), config.videos.renderers);
    else
        std::fprintf(stderr, "vexmoor-scores: no videos rendered (--renderers 0); those in %s are served\n",
                     config.videos.folder.c_str());
    renderer.start(true);
    const sigset_t signals = stop_signals();
    int signal = 0;
    sigwait(&signals, &signal);
    std::fprintf(stderr, "vexmoor-scores: stopping (%s)\n", signal == SIGTERM ? "SIGTERM" : "SIGINT");
    front.stop();
    renderer.stop();  // the renders under way are killed; the next start renders them again
    std::fprintf(stderr, "vexmoor-scores: stopped\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && is_operator_command(argv[1])) return run_operator_command(argc, argv);
    // Before any thread starts, so that every thread inherits the mask and only sigwait takes them.
    const sigset_t signals = stop_signals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    ServerConfig config;
    std::string why;
    bool help = false;
    if (!parse_command_line(argc, argv, &config, &why, &help)) {
        if (help) {
            std::fputs(why.c_str(), stdout);
            std::fputs(OPERATOR_USAGE, stdout);
            return 0;
        }
        std::fprintf(stderr, "vexmoor-scores: %s\n", why.c_str());
        return EXIT_USAGE;
    }
    return serve(config);
}
