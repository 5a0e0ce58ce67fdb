// main.cpp -- vexmoor-scores, the hall of fame of Vexmoor II: reads the command line, opens the database,
// serves HTTP until SIGTERM or SIGINT, then lets the requests under way finish and ends with exit code 0.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "server/hall_of_fame.h"
#include "server/logo.h"
#include "server/operator_commands.h"
#include "server/routes.h"
#include "server/server_config.h"

namespace {

using namespace vexmoor::scores;

constexpr int EXIT_USAGE = 2;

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

int serve(const ServerConfig& config)
{
    if (access(config.verifier.program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "vexmoor-scores: the verifier %s cannot be run (give the game's executable with --verifier)\n",
                     config.verifier.program.c_str());
        return 1;
    }
    std::unique_ptr<ScoreStore> store;
    try {
        store = open_store(config.database, config.threads);
    } catch (const StoreError& e) {
        std::fprintf(stderr, "vexmoor-scores: %s\n", e.what());
        return 1;
    }
    HallOfFame hall(*store, config);
    httplib::Server server;
    install_routes(server, hall, config, logo_png());
    const int port = config.port == 0 ? server.bind_to_any_port(config.host) : config.port;
    if (port <= 0 || (config.port != 0 && !server.bind_to_port(config.host, port))) {
        std::fprintf(stderr, "vexmoor-scores: cannot listen on %s port %d\n", config.host.c_str(), config.port);
        return 1;
    }
    std::fprintf(stderr, "vexmoor-scores: serving http://%s:%d/ with %s\n", config.host.c_str(), port,
                 shown_database(config.database).c_str());
    std::thread listener([&server] { server.listen_after_bind(); });
    // A stop asked for before the listener runs would be lost; the stop signals wait, blocked, meanwhile.
    for (int waited = 0; !server.is_running() && waited < 10000; waited++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const sigset_t signals = stop_signals();
    int signal = 0;
    sigwait(&signals, &signal);
    std::fprintf(stderr, "vexmoor-scores: stopping (%s)\n", signal == SIGTERM ? "SIGTERM" : "SIGINT");
    server.stop();
    listener.join();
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
