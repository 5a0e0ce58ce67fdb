// server_config.h -- the score server's settings: what the command line sets, with the defaults that let
// `vexmoor-scores --db scores.sqlite --port 8080` run with nothing else to set up.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vexmoor::scores {

// How one recording is played again: the game's quick check in a process of its own, with limits.
struct VerifierSettings {
    std::string program;           // the game's executable, run as PROGRAM -replay FILE -verify
    std::vector<std::string> env;  // its whole environment, NAME=VALUE (nothing else is passed on)
    int cpu_seconds = 20;          // processor time (RLIMIT_CPU)
    long memory_mb = 1024;         // address space (RLIMIT_AS)
    int wall_seconds = 60;         // then its process group is killed
    int at_once = 2;               // verifiers running at the same time
    int queue = 32;                // submissions waiting for a verifier; past that 503
    int queue_wait_seconds = 120;  // longest wait for a verifier; then 503
};

struct ServerConfig {
    std::string database;          // a SQLite file, or a postgresql:// connection string
    std::string host = "127.0.0.1";
    int port = 8080;
    VerifierSettings verifier;
    std::size_t max_upload = 1 << 20;  // bytes of a whole submission; past that 413
    int submissions_per_minute = 10;   // from one address; past that 429
    int threads = 32;                  // connections served at once
    int read_timeout_seconds = 5;      // a client silent this long is dropped
    int body_seconds = 30;             // the whole body must arrive in this time
    bool forwarded_for = false;        // the client's address is the last of X-Forwarded-For (behind a proxy)
    bool quiet = false;                // no line per request on stderr
};

// The verifier the server runs unless told otherwise: the installed game's executable, or the game built
// beside the server.
constexpr const char DEFAULT_VERIFIER[] = "/usr/lib/games/vexmoor/bin/vexmoor";
// The verifier when none is given: installed (DEFAULT_VERIFIER) when it can be run, else the game built beside
// this program (server_executable's folder, then ../vexmoor), else installed, which the server then refuses
// with its name.
std::string find_verifier(const std::string& installed, const std::string& server_executable);
std::string default_verifier();  // find_verifier for DEFAULT_VERIFIER and this program

// Reads the command line into config. False with a message in why (for stderr) when it cannot run as
// given; "--help" gives false with the usage in why and help set.
bool parse_command_line(int argc, const char* const* argv, ServerConfig* config, std::string* why, bool* help);

// The environment every verifier gets, besides HOME (its own work folder, set per run): a PATH that finds
// no program (so the game library prints its messages instead of starting a message window that waits
// for a click) and the C locale. No X display: the game's quick check needs none.
std::vector<std::string> verifier_environment();

}  // namespace vexmoor::scores
