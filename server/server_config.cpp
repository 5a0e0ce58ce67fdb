// server_config.cpp -- the score server's command line: every option with its default and its range.
#include "server/server_config.h"

#include <charconv>
#include <cstring>
#include <functional>
#include <string_view>

namespace vexmoor::scores {

namespace {

constexpr const char USAGE[] =
    "Usage: vexmoor-scores --db FILE|postgresql://... [options]\n"
    "The hall of fame of Vexmoor II: a score counts once the server has played its recording again.\n"
    "\n"
    "  --db WHERE              a SQLite file (made when missing) or a PostgreSQL connection string\n"
    "  --host ADDRESS          the address to listen on (127.0.0.1)\n"
    "  --port N                the port to listen on (8080; 0 picks a free one and says which)\n"
    "  --verifier PATH         the game's executable that replays recordings\n"
    "                          (/usr/lib/games/vexmoor/bin/vexmoor)\n"
    "  --verifiers N           verifiers running at once (2)\n"
    "  --queue N               submissions waiting for a verifier; past that 503 (32)\n"
    "  --verify-cpu S          processor seconds a verifier may use (20)\n"
    "  --verify-memory MB      address space of a verifier (1024)\n"
    "  --verify-wall S         seconds before a verifier is killed (60)\n"
    "  --max-upload BYTES      largest recording; past that 413 (1048576)\n"
    "  --rate N                submissions a minute from one network (/24 or /64); past that 429 (10)\n"
    "  --rate-all N            submissions a minute from everyone together; past that 429 (120)\n"
    "  --threads N             threads answering connections, each serving many (4)\n"
    "  --max-connections N     connections open at once; past that 503 (4096)\n"
    "  --per-prefix N          connections open at once from one network (/24 or /64); past that 429 (32)\n"
    "  --read-timeout S        a client silent this long is dropped (5)\n"
    "  --request-seconds S     time for a whole request, headers and body (30)\n"
    "  --trusted-proxy ADDR[/PREFIX]\n"
    "                          a proxy that may name the client in X-Forwarded-For (repeatable)\n"
    "  --quiet                 no line per request on standard error\n"
    "  --version               the version\n"
    "  --help                  this text\n";

struct IntOption {
    const char* name;
    long low, high;
    std::function<void(long)> set;
};

bool read_long(std::string_view text, long* value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::vector<std::string> verifier_environment() { return {"PATH=/nonexistent", "LC_ALL=C"}; }

bool parse_command_line(int argc, const char* const* argv, ServerConfig* config, std::string* why, bool* help)
{
    *help = false;
    config->verifier.program = DEFAULT_VERIFIER;
    VerifierSettings& v = config->verifier;
    const IntOption ints[] = {
        {"--port", 0, 65535, [&](long n) { config->port = int(n); }},
        {"--verifiers", 1, 256, [&](long n) { v.at_once = int(n); }},
        {"--queue", 0, 100000, [&](long n) { v.queue = int(n); }},
        {"--verify-cpu", 1, 3600, [&](long n) { v.cpu_seconds = int(n); }},
        {"--verify-memory", 64, 1 << 20, [&](long n) { v.memory_mb = n; }},
        {"--verify-wall", 1, 3600, [&](long n) { v.wall_seconds = int(n); }},
        {"--max-upload", 1024, 1L << 30, [&](long n) { config->max_upload = std::size_t(n); }},
        {"--rate", 1, 1000000, [&](long n) { config->submissions_per_minute = int(n); }},
        {"--rate-all", 1, 100000000, [&](long n) { config->submissions_overall = int(n); }},
        {"--threads", 1, 256, [&](long n) { config->threads = int(n); }},
        {"--max-connections", 16, 1000000, [&](long n) { config->max_connections = int(n); }},
        {"--per-prefix", 1, 1000000, [&](long n) { config->connections_per_prefix = int(n); }},
        {"--read-timeout", 1, 600, [&](long n) { config->read_timeout_seconds = int(n); }},
        {"--request-seconds", 1, 3600, [&](long n) { config->request_seconds = int(n); }},
        // The name of the option before the deadline covered the headers too.
        {"--body-seconds", 1, 3600, [&](long n) { config->request_seconds = int(n); }},
    };
    for (int i = 1; i < argc; i++) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            *help = true;
            *why = USAGE;
            return false;
        }
        if (arg == "--version") {
            *help = true;
            *why = "vexmoor-scores " VEXMOOR_VERSION "\n";
            return false;
        }
        if (arg == "--quiet") {
            config->quiet = true;
            continue;
        }
        if (arg == "--forwarded-for") {
            *why = "--forwarded-for is gone, since it let any client choose its address: name each proxy in front "
                   "of the server with --trusted-proxy ADDRESS[/PREFIX] instead";
            return false;
        }
        if (i + 1 >= argc) {
            *why = std::string(arg) + " needs a value after it (see --help)";
            return false;
        }
        const std::string_view value = argv[++i];
        if (arg == "--db") {
            config->database = value;
        } else if (arg == "--host") {
            config->host = value;
        } else if (arg == "--verifier") {
            v.program = value;
        } else if (arg == "--trusted-proxy") {
            if (!config->trusted_proxies.add(value, why)) return false;
        } else {
            const IntOption* option = nullptr;
            for (const IntOption& o : ints)
                if (arg == o.name) option = &o;
            if (!option) {
                *why = "unknown option " + std::string(arg) + " (see --help)";
                return false;
            }
            long n = 0;
            if (!read_long(value, &n) || n < option->low || n > option->high) {
                *why = std::string(arg) + " takes a whole number from " + std::to_string(option->low) + " to " +
                       std::to_string(option->high) + ", not \"" + std::string(value) + "\"";
                return false;
            }
            option->set(n);
        }
    }
    if (config->database.empty()) {
        *why = "--db is missing: give a SQLite file or a postgresql:// connection string (see --help)";
        return false;
    }
    v.env = verifier_environment();
    return true;
}

}  // namespace vexmoor::scores
