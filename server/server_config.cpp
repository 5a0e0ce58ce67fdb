// server_config.cpp -- the score server's command line: every option with its default and its range.
#include "server/server_config.h"

#include <charconv>
#include <cstring>
#include <functional>
#include <string_view>

#include "server/verifier_location.h"
#include "server/video_library.h"

namespace vexmoor::scores {

namespace {

// Turns the command line into a ServerConfig, or into a text saying why not. parse_command_line()
// walks the arguments once: words that stand alone come first, then options with a value, where
// whole numbers share one table of ranges and setters. What depends on the complete line, such as
// a missing database or the default video folder, is settled after the loop. On false the caller
// must look at help, since --help and --version end that way too, and config may be partly filled.
// The help text is written by hand, so a new option or default has to be entered there as well.
constexpr const char USAGE[] =
    "Usage: vexmoor-scores --db FILE|postgresql://... [options]\n"
    "The hall of fame of Vexmoor II: a score counts once the server has played its recording again.\n"
    "\n"
    "  --db WHERE              a SQLite file (made when missing) or a PostgreSQL connection string\n"
    "  --host ADDRESS          the address to listen on (127.0.0.1)\n"
    "  --port N                the port to listen on (8080; 0 picks a free one and says which)\n"
    "  --verifier PATH         the game's executable that replays recordings\n"
    "                          (/usr/lib/games/vexmoor/bin/vexmoor, else the game built beside\n"
    "                          the server)\n"
    "  --verifiers N           verifiers running at once (2)\n"
    "  --queue N               submissions waiting for a verifier; past that 503 (32)\n"
    "  --verify-cpu S          processor seconds a verifier may use besides its ticks' share (10)\n"
    "  --verify-tick-us N      processor microseconds allowed for each world tick a file holds (50)\n"
    "  --verify-memory MB      address space of a verifier (1024)\n"
    "  --verify-wall S         seconds before a verifier is killed, besides twice its processor time (60)\n"
    "  --videos DIR            where the videos of the best games are kept (beside a SQLite file as\n"
    "                          FILE-videos; with PostgreSQL ./videos)\n"
    "  --renderers N           videos rendered at once, in the background; 0 renders none (1)\n"
    "  --render-cpu S          processor seconds a render may use besides its play time's share (30)\n"
    "  --render-memory MB      address space of a render (1024)\n"
    "  --sizes WxH,WxH,...     the screen sizes ranked; others 422 (those from 320x200 to 1920x1200 the\n"
    "                          mode selector offers on a common desktop)\n"
    "  --longest MINUTES       the longest play time ranked; longer games 422 (180)\n"
    "  --max-upload BYTES      largest recording; past that 413 (1048576)\n"
    "  --rate N                submissions a minute from one network (/24 or /64); past that 429 (10)\n"
    "  --rate-all N            submissions a minute from everyone together; past that 429 (120)\n"
    "  --threads N             threads answering connections, each serving many (4)\n"
    "  --max-connections N     connections open at once; past that 503 (2048)\n"
    "  --per-prefix N          connections open at once from one network (/24 or /64); past that 429 (32)\n"
    "  --read-timeout S        a client silent this long is dropped (5)\n"
    "  --request-seconds S     time for a whole request, headers and body (30)\n"
    "  --trusted-proxy ADDR[/PREFIX]\n"
    "                          a proxy that may name the client in X-Forwarded-For (repeatable)\n"
    "  --quiet                 no line per request on standard error\n"
    "  --version               the version\n"
    "  --help                  this text\n";

// The error text in read_sizes() repeats these bounds in words, so the two change together.
constexpr long MIN_WIDTH = 320, MAX_WIDTH = 6400, MIN_HEIGHT = 200, MAX_HEIGHT = 8192;  // what the game plays

// One option that takes a whole number. Both bounds are inclusive, and set runs only on a value
// within them, so a high bound must fit the type its setter converts to.
struct IntOption {
    const char* name;
    long low, high;
    std::function<void(long)> set;
};

// The whole text has to be the number: "12x", "+5" and an empty text are refused, and so is a
// number too large for a long. A minus sign is accepted, so the range is left to the caller.
bool read_long(std::string_view text, long* value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end;
}

// WxH,WxH,...: each side a whole number the game can play (320 to 6400 wide, 200 to 8192 high).
bool read_sizes(std::string_view text, std::vector<RankedSize>* sizes, std::string* why)
{
    // Replaces the list that was there instead of adding to it, so the last of several --sizes
    // counts.
    sizes->clear();
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view one = text.substr(0, comma);
        // Cuts the piece off before it is checked, which is what ends the loop. "640x480," leaves
        // an empty rest and passes, while "640x480,,800x600" yields an empty piece and is refused.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t x = one.find('x');
        long width = 0, height = 0;
        // The test for a missing x comes first, because the splits after it need a real position.
        // Only the first x splits: "640x480x2" leaves "480x2" as the height, which read_long()
        // refuses.
        if (x == std::string_view::npos || !read_long(one.substr(0, x), &width) || !read_long(one.substr(x + 1), &height) ||
            width < MIN_WIDTH || width > MAX_WIDTH || height < MIN_HEIGHT || height > MAX_HEIGHT) {
            *why = "--sizes takes sizes WxH the game plays (320 to 6400 wide, 200 to 8192 high) parted by commas, not \"" +
                   std::string(one) + "\"";
            return false;
        }
        sizes->push_back({int(width), int(height)});
    }
    // Reached with an empty list only when the text itself was empty: each piece has either added
    // a size or ended the function.
    if (sizes->empty()) {
        *why = "--sizes needs at least one size";
        return false;
    }
    return true;
}

}  // namespace

// These do not pass through read_sizes(), so an added size has to be kept within the game's bounds
// by hand.
std::vector<RankedSize> default_ranked_sizes()
{
    return {
        // The windowed driver's list, from 320 x 200 up.
        {320, 200}, {320, 240}, {320, 350}, {320, 400}, {320, 480}, {320, 600}, {360, 200}, {360, 240}, {360, 270},
        {360, 360}, {360, 400}, {360, 480}, {360, 600}, {376, 282}, {376, 308}, {376, 564}, {400, 300}, {400, 600},
        {640, 400}, {640, 480}, {800, 600}, {1024, 768}, {1280, 960}, {1280, 1024}, {1600, 1200},
        // A desktop monitor's modes in fullscreen, up to 1920 x 1200.
        {1152, 864}, {1280, 720}, {1280, 800}, {1366, 768}, {1440, 900}, {1600, 900}, {1680, 1050}, {1920, 1080},
        {1920, 1200},
    };
}

// A fixed list that takes nothing from the server's own environment. LC_ALL=C keeps the machine's
// language settings out of how numbers and texts are formatted.
std::vector<std::string> verifier_environment() { return {"PATH=/nonexistent", "LC_ALL=C"}; }

bool parse_command_line(int argc, const char* const* argv, ServerConfig* config, std::string* why, bool* help)
{
    *help = false;
    // Set before the loop, so that --verifier can replace it.
    config->verifier.program = default_verifier();
    VerifierSettings& v = config->verifier;
    // The setters write straight into config through references, so the table is of use only
    // during this call. The upper bound of --longest is a week, 10080 minutes.
    const IntOption ints[] = {
        {"--port", 0, 65535, [&](long n) { config->port = int(n); }},
        {"--verifiers", 1, 256, [&](long n) { v.at_once = int(n); }},
        {"--queue", 0, 100000, [&](long n) { v.queue = int(n); }},
        {"--verify-cpu", 1, 3600, [&](long n) { v.cpu_base_seconds = int(n); }},
        {"--verify-tick-us", 1, 100000, [&](long n) { v.tick_microseconds = int(n); }},
        {"--longest", 1, 7 * 24 * 60, [&](long n) { config->longest_minutes = int(n); }},
        {"--verify-memory", 64, 1 << 20, [&](long n) { v.memory_mb = n; }},
        {"--verify-wall", 1, 3600, [&](long n) { v.wall_seconds = int(n); }},
        {"--renderers", 0, 64, [&](long n) { config->videos.renderers = int(n); }},
        {"--render-cpu", 1, 86400, [&](long n) { config->videos.cpu_base_seconds = int(n); }},
        {"--render-memory", 64, 1 << 20, [&](long n) { config->videos.memory_mb = n; }},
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
        // Acts as soon as it is reached: a mistake before it is reported first, and what follows
        // is not looked at. After an option that takes a value it is that value, as in "--host
        // --help".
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
        // Still recognised so that an old start script learns what to use instead of getting
        // "unknown option". Standing above the test for a value, it answers the same with or
        // without one.
        if (arg == "--forwarded-for") {
            *why = "--forwarded-for is gone, since it let any client choose its address: name each proxy in front "
                   "of the server with --trusted-proxy ADDRESS[/PREFIX] instead";
            return false;
        }
        // From here on each argument needs a value, so an option that stands alone must be handled
        // above. An unknown word at the very end is therefore told that it needs a value.
        if (i + 1 >= argc) {
            *why = std::string(arg) + " needs a value after it (see --help)";
            return false;
        }
        // Steps over the value, so the loop goes on with the next option. A repeated option
        // overwrites its earlier value, except --trusted-proxy, which is passed to add() each
        // time.
        const std::string_view value = argv[++i];
        if (arg == "--db") {
            config->database = value;
        } else if (arg == "--host") {
            config->host = value;
        } else if (arg == "--videos") {
            // An empty folder means "not given" after the loop and would be replaced by the
            // default there, so it is refused here.
            if (value.empty()) {
                *why = "--videos needs a folder";
                return false;
            }
            config->videos.folder = value;
        } else if (arg == "--verifier") {
            v.program = value;
        } else if (arg == "--sizes") {
            if (!read_sizes(value, &config->sizes, why)) return false;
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
            // Checked as a long, before the setter converts it: 70000 for --port reads well as a
            // number but lies above 65535 and is refused.
            if (!read_long(value, &n) || n < option->low || n > option->high) {
                *why = std::string(arg) + " takes a whole number from " + std::to_string(option->low) + " to " +
                       std::to_string(option->high) + ", not \"" + std::string(value) + "\"";
                return false;
            }
            option->set(n);
        }
    }
    // Checked after the loop because options may come in any order. An empty value for --db counts
    // as missing too.
    if (config->database.empty()) {
        *why = "--db is missing: give a SQLite file or a postgresql:// connection string (see --help)";
        return false;
    }
    v.env = verifier_environment();
    // Waits for the end of the loop because the default depends on the database, and --db may come
    // after the other options.
    if (config->videos.folder.empty()) config->videos.folder = default_video_folder(config->database);
    return true;
}

}  // namespace vexmoor::scores
