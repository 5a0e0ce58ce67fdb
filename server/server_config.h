// server_config.h -- the score server's settings: what the command line sets, with the defaults that let
// `vexmoor-scores --db scores.sqlite --port 8080` run with nothing else to set up.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "server/client_address.h"

namespace vexmoor::scores {

// How one recording is played again: the game's quick check in a process of its own, with limits.
struct VerifierSettings {
    std::string program;           // the game's executable, run as PROGRAM -replay FILE -verify
    std::vector<std::string> env;  // its whole environment, NAME=VALUE (nothing else is passed on)
    std::string work_area;         // where its work folders are made (server/work_area.h); TMPDIR when empty
    int cpu_seconds = 20;          // processor time (RLIMIT_CPU); per file: cpu_base_seconds plus its ticks' share
    int cpu_base_seconds = 10;     // processor time any file may take, besides its ticks' share
    int tick_microseconds = 50;    // processor time allowed for each world tick a file claims
    long memory_mb = 1024;         // address space (RLIMIT_AS)
    int wall_seconds = 60;         // then its process group is killed; per file: this plus twice its processor time
    int at_once = 2;               // verifiers running at the same time
    int queue = 32;                // submissions waiting for a verifier; past that 503
    int queue_wait_seconds = 120;  // longest wait for a verifier; then 503
};

// How the videos of the best games are made: the game's -video run by the same program as the verifier,
// in a process of its own with limits, in the background.
struct VideoSettings {
    std::string folder;            // where they are kept; when empty, default_video_folder(database)
    int renderers = 1;             // renders at once; 0 renders none (the videos there are still served)
    int places = 10;               // a game in the first places of a table gets a video
    int cpu_base_seconds = 30;     // processor time any render may take, besides its play time's share
    long memory_mb = 1024;         // address space (RLIMIT_AS)
    std::size_t queue = 10000;     // rows waiting for a render; more are left for the next start
};

// A screen size the hall of fame keeps a table for.
struct RankedSize {
    int width, height;
};

// The sizes ranked unless --sizes says otherwise: those the mode selector offers on a common desktop
// from 320 x 200 to 1920 x 1200 (the windowed driver's list and a desktop monitor's usual modes).
std::vector<RankedSize> default_ranked_sizes();

struct ServerConfig {
    std::string database;          // a SQLite file, or a postgresql:// connection string
    std::string host = "127.0.0.1";
    int port = 8080;
    VerifierSettings verifier;
    VideoSettings videos;
    std::size_t max_upload = 1 << 20;  // bytes of a recording; past that 413
    int submissions_per_minute = 10;   // from one address prefix (/24, /64); past that 429
    int submissions_overall = 120;     // from everyone together in a minute; past that 429
    int threads = 4;                   // threads answering connections (each serves many)
    int max_connections = 2048;        // connections open at once; past that 503
    int connections_per_prefix = 32;   // open at once from one address prefix; past that 429
    int read_timeout_seconds = 5;      // a client silent this long is dropped
    int request_seconds = 30;          // the whole request (headers and body) must arrive in this time
    TrustedProxies trusted_proxies;    // the peers that may name the client in X-Forwarded-For
    std::vector<RankedSize> sizes = default_ranked_sizes();  // the only sizes ranked; others 422
    int longest_minutes = 180;         // a game's longest play time; a longer one is refused (422)
    bool quiet = false;                // no line per request on stderr
};

// The verifier the server runs unless told otherwise: the installed game's executable, or the game built
// beside the server.
constexpr const char DEFAULT_VERIFIER[] = "/usr/lib/games/vexmoor/bin/vexmoor";

// Reads the command line into config. False with a message in why (for stderr) when it cannot run as
// given; "--help" and "--version" give false with their text in why and help set.
bool parse_command_line(int argc, const char* const* argv, ServerConfig* config, std::string* why, bool* help);

// The environment every verifier gets, besides HOME (its own work folder, set per run): a PATH that finds
// no program (so the game library prints its messages instead of starting a message window that waits
// for a click) and the C locale. No X display: the game's quick check needs none.
std::vector<std::string> verifier_environment();

}  // namespace vexmoor::scores
