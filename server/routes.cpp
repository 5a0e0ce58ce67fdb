// routes.cpp -- every route of the score server: JSON for the interface and its errors, the page for
// the browser's form, the stored recordings byte for byte. The bounds in front of them are the front's
// (server/http_front.cpp); the steps of a submission are the hall of fame's.
#include "server/routes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "server/byte_range.h"
#include "server/daily_dates.h"
#include "server/verdict_cookie.h"

namespace vexmoor::scores {

namespace {

using nlohmann::json;

// Turns parsed requests into answers: answer() picks a handler by path, submit() hands a recording
// to the hall of fame and words the outcome, and refuse() words an error decided by its caller.
// The JSON handlers and the page read the same store, and a StoreError from it ends as a 503. The
// form takes a detour: answer_form() puts its verdict into a cookie and redirects, and
// front_page() reads that cookie back, shows it and expires it.
constexpr std::size_t FORM_OVERHEAD = 16384;  // boundaries, part headers and the name, besides the recording
constexpr int DEFAULT_LIST = 100, MAX_LIST = 1000, MAX_SIDE = 8192;
constexpr int PAGE_ROWS = 100;
constexpr const char API_SCORES[] = "/api/v1/scores";
constexpr const char API_DAILY[] = "/api/v1/daily";
constexpr ScreenSize PAGE_DAILY_SIZE{640, 480};  // the daily table the page shows
constexpr const char FORM_PATH[] = "/submit";
// default-src 'none' shuts out whatever is not listed, scripts included, so a page that gains a
// script or a font needs a directive for it here. form-action and frame-ancestors do not fall back
// to default-src, which is why they are spelled out.
constexpr const char PAGE_POLICY[] =
    "default-src 'none'; img-src 'self'; media-src 'self'; style-src 'unsafe-inline'; form-action 'self'; "
    "frame-ancestors 'none'";

// The replace handler writes U+FFFD for bytes that are not valid UTF-8. The default handler would
// throw, and error texts can echo a request's path as it came.
std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

HttpResponse json_response(int status, const json& body)
{
    HttpResponse r;
    r.status = status;
    r.body = dump(body);
    return r;
}

HttpResponse error_response(int status, const std::string& error) { return json_response(status, json{{"error", error}}); }

// The rank is passed in because a row does not hold it: the lists count it up, a submission takes
// it from its Outcome.
json row_json(const ScoreRow& r, std::int64_t rank)
{
    return json{{"id", r.id},
                {"name", r.name},
                {"score", r.score},
                {"ticks", r.ticks},
                {"width", r.width},
                {"height", r.height},
                {"rank", rank},
                {"submitted", utc_date(r.submitted_ms)},
                {"replay", std::string(API_SCORES) + "/" + std::to_string(r.id) + "/replay"}};
}

// A row as the interface gives it, with the date of a daily game's.
json score_json(const ScoreRow& r, std::int64_t rank)
{
    json j = row_json(r, rank);
    // An ordinary game has no "daily" key at all, rather than a null one.
    if (r.daily_day != NOT_DAILY_GAME) j["daily"] = date_text(r.daily_day);
    return j;
}

// The date a request names in its parameter "date" (YYYY-MM-DD), or today when it names none; nothing when
// the parameter is there and is not a date.
std::optional<int> date_param(const HttpRequest& req, int today)
{
    const auto found = req.query.find("date");
    if (found == req.query.end()) return today;
    return parse_date(found->second);
}

// A whole number in [low, high] from a query parameter; fallback when the parameter is absent.
bool int_param(const HttpRequest& req, const char* name, int low, int high, int fallback, int* value)
{
    const auto found = req.query.find(name);
    if (found == req.query.end()) {
        *value = fallback;
        // A fallback below low marks a parameter that must be given: width passes 0 with a low of
        // 1, so leaving it out fails, while a missing limit becomes 100.
        return fallback >= low;
    }
    const std::string& text = found->second;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // from_chars stops at the first character that does not fit, so the end test is what refuses
    // "640px". *value may already hold 640 by then: callers use it only after true.
    return ec == std::errc() && end == text.data() + text.size() && *value >= low && *value <= high;
}

// The id of /api/v1/scores/ID/WHAT (1 to 18 digits; WHAT is "/replay" or "/video"), or empty when path is
// no such path.
std::string score_path_id(const std::string& path, const std::string& end)
{
    const std::string start = std::string(API_SCORES) + "/";
    // The size test demands at least one character between the two ends. "/api/v1/scores/replay"
    // has 21 characters and passes both other tests by sharing a slash, but 15 + 7 is 22, and
    // without this test the length below would wrap around.
    if (!path.starts_with(start) || !path.ends_with(end) || path.size() <= start.size() + end.size()) return "";
    const std::string id = path.substr(start.size(), path.size() - start.size() - end.size());
    // Eighteen digits stay below 10^18 and so fit a signed 64-bit number, which is why the callers
    // convert an id without checking for overflow.
    if (id.size() > 18 || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) return "";
    return id;
}

// What a broken database gives instead of an answer.
Outcome unavailable(const StoreError& e)
{
    // The database's own words go to standard error; the Outcome carries a fixed sentence instead.
    std::fprintf(stderr, "vexmoor-scores: %s\n", e.what());
    return Outcome{503, "the score table cannot be reached right now: try again later", {}, 0};
}

std::string stored_verdict(const Outcome& o)
{
    return "stored: id " + std::to_string(o.row.id) + " score " + std::to_string(o.row.score) + " rank " +
           std::to_string(o.rank);
}

}  // namespace

FrontLimits front_limits(const ServerConfig& config)
{
    FrontLimits l;
    l.threads = config.threads;
    l.max_connections = config.max_connections;
    l.per_prefix = config.connections_per_prefix;
    l.idle_seconds = config.read_timeout_seconds;
    l.request_seconds = config.request_seconds;
    l.max_recording = config.max_upload;
    // The default upload of 1048576 bytes gives 1064960 here, so a recording of exactly the
    // largest size still fits with the form around it. Four times that is 4259840, so the 8 MiB
    // floor decides drain_body until max_body passes 2 MiB.
    l.max_body = config.max_upload + FORM_OVERHEAD;
    // A form a little too large is read on without keeping it, so that a browser sees the 413 page rather
    // than a reset connection; one far larger is cut off.
    l.drain_body = std::max<std::size_t>(4 * l.max_body, 8 << 20);
    // The games being verified plus those waiting: 2 at once and a queue of 32 make 34.
    l.in_flight = config.verifier.at_once + config.verifier.queue;
    return l;
}

// Nothing is copied: hall, config and videos are kept as references and the logo as a view, so
// what they refer to must outlive this object.
Routes::Routes(HallOfFame& hall, const ServerConfig& config, std::string_view logo_png, const VideoLibrary& videos)
    : hall_(hall), config_(config), logo_(logo_png), videos_(videos)
{
}

bool Routes::takes_submissions(const std::string& path) const { return path == API_SCORES || path == FORM_PATH; }

HttpResponse Routes::answer(const HttpRequest& req)
{
    if (req.path == API_SCORES) return list(req);
    if (req.path == API_DAILY) return daily_list(req);
    // A path with a malformed id gives an empty string here and falls through to the 404 at the
    // end.
    if (const std::string id = score_path_id(req.path, "/replay"); !id.empty()) return replay(id);
    if (const std::string id = score_path_id(req.path, "/video"); !id.empty()) return video(id, req.range);
    if (req.path == "/") return front_page(req);
    if (req.path == "/healthz") return health();
    if (req.path == "/logo.png") {
        HttpResponse r;
        r.content_type = "image/png";
        r.body = std::string(logo_);
        r.headers.emplace_back("Cache-Control", "max-age=86400");
        return r;
    }
    return error_response(404, "no such page: " + req.path);
}

// Runs the submission once, then words the same Outcome for two kinds of client: the form gets a
// redirect whatever happened, the JSON interface gets the status itself.
HttpResponse Routes::submit(const HttpRequest& req)
{
    Outcome o;
    try {
        o = hall_.submit(Submission{req.name, req.replay, req.client});
    } catch (const StoreError& e) {
        // Made into an ordinary Outcome with status 503, so that a broken database takes the same
        // path as a refusal below.
        o = unavailable(e);
    }
    if (req.path == FORM_PATH) {
        PageVerdict verdict{true, o.status == 201, o.error, req.name};
        if (o.status == 201)
            verdict.text = "Stored: " + o.row.name + " is number " + std::to_string(o.rank) +
                           (o.row.daily_day != NOT_DAILY_GAME ? " in the daily game of " + date_text(o.row.daily_day) : "") +
                           " at " + std::to_string(o.row.width) + " x " + std::to_string(o.row.height) + " with " +
                           std::to_string(o.row.score) + " points.";
        else
            verdict.text = "Refused: " + o.error + ".";
        HttpResponse r = answer_form(verdict);
        // The form's status is 303 for a stored and a refused game alike, so the result is noted
        // here as well.
        r.verdict = o.status == 201 ? stored_verdict(o) : "refused: " + o.error;
        return r;
    }
    if (o.status != 201) {
        HttpResponse r = error_response(o.status, o.error);
        if (o.status == 503) r.headers.emplace_back("Retry-After", std::to_string(RETRY_AFTER_SECONDS));
        r.verdict = "refused: " + o.error;
        return r;
    }
    HttpResponse r = json_response(201, score_json(o.row, o.rank));
    // Points at the recording because answer() has no route for a bare /api/v1/scores/ID.
    r.headers.emplace_back("Location", std::string(API_SCORES) + "/" + std::to_string(o.row.id) + "/replay");
    r.verdict = stored_verdict(o);
    return r;
}

HttpResponse Routes::refuse(const HttpRequest& req, int status, const std::string& error)
{
    // The status is not sent to the form: the browser gets the 303 and then reads the reason on
    // the page. Other requests get the status with a JSON error.
    if (req.path == FORM_PATH && req.method == "POST")
        return answer_form(PageVerdict{true, false, "Refused: " + error + ".", req.name});
    return error_response(status, error);
}

HttpResponse Routes::list(const HttpRequest& req)
{
    int width = 0, height = 0, limit = 0;
    if (!int_param(req, "width", 1, MAX_SIDE, 0, &width) || !int_param(req, "height", 1, MAX_SIDE, 0, &height))
        return error_response(400, "give the screen size as width=W&height=H (1 to 8192 pixels)");
    if (!int_param(req, "limit", 1, MAX_LIST, DEFAULT_LIST, &limit))
        return error_response(400, "limit takes a whole number from 1 to " + std::to_string(MAX_LIST));
    try {
        json scores = json::array();
        std::int64_t rank = 0;
        // The rank is the row's position, so this relies on table() giving the best first and
        // starting at the top. Rows with equal scores still get different ranks.
        for (const ScoreRow& row : hall_.store().table(width, height, limit)) scores.push_back(row_json(row, ++rank));
        return json_response(200, json{{"width", width}, {"height", height}, {"scores", std::move(scores)}});
    } catch (const StoreError& e) {
        const Outcome o = unavailable(e);
        return error_response(o.status, o.error);
    }
}

HttpResponse Routes::daily_list(const HttpRequest& req)
{
    int width = 0, height = 0, limit = 0;
    if (!int_param(req, "width", 1, MAX_SIDE, 0, &width) || !int_param(req, "height", 1, MAX_SIDE, 0, &height))
        return error_response(400, "give the screen size as width=W&height=H (1 to 8192 pixels)");
    if (!int_param(req, "limit", 1, MAX_LIST, DEFAULT_LIST, &limit))
        return error_response(400, "limit takes a whole number from 1 to " + std::to_string(MAX_LIST));
    // Today stands in only for an absent date. One that does not parse is a 400 here, whereas
    // front_page() falls back to today.
    const std::optional<int> day = date_param(req, day_of(utc_clock_seconds()));
    if (!day) return error_response(400, "give the date as date=YYYY-MM-DD, a day from 1970-01-01 to 2149-06-06");
    try {
        json scores = json::array();
        std::int64_t rank = 0;
        for (const ScoreRow& row : hall_.store().daily_table(*day, width, height, limit))
            scores.push_back(score_json(row, ++rank));
        return json_response(200, json{{"date", date_text(*day)}, {"width", width}, {"height", height},
                                       {"scores", std::move(scores)}});
    } catch (const StoreError& e) {
        const Outcome o = unavailable(e);
        return error_response(o.status, o.error);
    }
}

HttpResponse Routes::replay(const std::string& text)
{
    std::int64_t id = 0;
    // The result needs no test, since answer() passes on only 1 to 18 digits. The file name below
    // relies on that too: digits cannot end its quoted string.
    std::from_chars(text.data(), text.data() + text.size(), id);
    try {
        std::optional<std::string> bytes = hall_.store().recording(id);
        if (!bytes) return error_response(404, "there is no score " + text);
        HttpResponse r;
        r.content_type = "application/octet-stream";
        r.body = std::move(*bytes);
        r.headers.emplace_back("Content-Disposition", "attachment; filename=\"vexmoor-" + text + ".vxr\"");
        return r;
    } catch (const StoreError& e) {
        const Outcome o = unavailable(e);
        return error_response(o.status, o.error);
    }
}

// Finds the row first, because the library opens a video by row and not by id, then answers with
// the whole file, one part of it (206) or a 416.
HttpResponse Routes::video(const std::string& text, const std::string& range_header)
{
    std::int64_t id = 0;
    std::from_chars(text.data(), text.data() + text.size(), id);
    std::optional<ScoreRow> row;
    try {
        row = hall_.store().row(id);
    } catch (const StoreError& e) {
        const Outcome o = unavailable(e);
        return error_response(o.status, o.error);
    }
    if (!row) return error_response(404, "no such score: " + text);
    std::uint64_t size = 0;
    const int fd = videos_.open(*row, &size);
    if (fd < 0)
        return error_response(404, "no video of this score yet: the server makes one in the background for every game "
                                   "that enters the first 10 places of its table");
    // file holds the descriptor from here on. The 206 branch takes it back with release() before
    // giving it to a second FileBody, so that the two do not both hold it.
    auto file = std::make_shared<FileBody>(fd, 0, size);
    const ByteRange range = read_byte_range(range_header, size);
    HttpResponse r;
    if (range.kind == ByteRange::Kind::UNSATISFIABLE) {
        r = error_response(416, "the range asked for lies past the end of the video's " + std::to_string(size) + " bytes");
        // Tells the client the real size, so that it can ask again for a range that exists.
        r.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
    } else if (range.kind == ByteRange::Kind::PART) {
        r.status = 206;
        r.file = std::make_shared<FileBody>(file->release(), range.first, range.length());
        // Both ends are inclusive, as in HTTP: first 500 and last 999 of a 2000-byte video read
        // "bytes 500-999/2000" and stand for 500 bytes.
        r.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) +
                                                    "/" + std::to_string(size));
    } else {
        r.file = std::move(file);
    }
    // A 416 has no file and keeps the type of its JSON error.
    if (r.file) r.content_type = "video/webm";
    r.headers.emplace_back("Accept-Ranges", "bytes");
    r.headers.emplace_back("Cache-Control", "max-age=300");
    return r;
}

HttpResponse Routes::health()
{
    try {
        // ping() reports failure only by throwing, so reaching the next line means that the
        // database answered.
        hall_.store().ping();
        return json_response(200, json{{"status", "ok"}});
    } catch (const StoreError& e) {
        std::fprintf(stderr, "vexmoor-scores: %s\n", e.what());
        return json_response(503, json{{"status", "unavailable"}, {"error", std::string("the database does not answer: ") + e.what()}});
    }
}

HttpResponse Routes::answer_form(const PageVerdict& verdict)
{
    HttpResponse r;
    // A 303 makes the browser fetch the page with GET, so reloading it does not send the recording
    // again.
    r.status = 303;
    r.content_type = "text/plain; charset=utf-8";
    r.body = "See the page: /\n";
    r.headers.emplace_back("Location", "/");
    r.headers.emplace_back("Set-Cookie", verdict_cookie(verdict));
    return r;
}

HttpResponse Routes::front_page(const HttpRequest& req)
{
    // A date that does not read shows today's daily table.
    const int today = day_of(utc_clock_seconds());
    std::optional<std::int64_t> watch;
    if (const auto asked = req.query.find("watch"); asked != req.query.end()) {
        // Builds a video path around the value so that score_path_id() does the checking: watch=42
        // gives "42", while watch=abc gives an empty id and the page comes without a player.
        const std::string id = score_path_id(std::string(API_SCORES) + "/" + asked->second + "/video", "/video");
        if (!id.empty()) watch = std::stoll(id);
    }
    HttpResponse r = page(read_verdict_cookie(req.cookie), date_param(req, today).value_or(today), watch);
    // Looks at the raw header rather than the verdict read from it, so a cookie that could not be
    // read is expired too. The name has to match the one verdict_cookie() sets.
    if (req.cookie.find("vexmoor_verdict=") != std::string::npos) r.headers.emplace_back("Set-Cookie", expired_verdict_cookie());
    return r;
}

HttpResponse Routes::page(const PageVerdict& verdict, std::optional<int> daily_day, std::optional<std::int64_t> watch)
{
    // One reading of the clock gives both today and the seconds left, so the two cannot disagree
    // around midnight.
    const std::int64_t now = utc_clock_seconds();
    DailyBoard daily;
    daily.shown = true;
    daily.today = day_of(now);
    daily.day = daily_day.value_or(daily.today);
    daily.seconds_left = seconds_until_next_day(now);
    daily.size = PAGE_DAILY_SIZE;
    HttpResponse r;
    r.content_type = "text/html; charset=utf-8";
    r.headers.emplace_back("Content-Security-Policy", PAGE_POLICY);
    r.headers.emplace_back("Cache-Control", "no-store");
    try {
        std::vector<SizeTable> tables;
        daily.rows = hall_.store().daily_table(daily.day, daily.size.width, daily.size.height, PAGE_ROWS);
        // One more query for each size, so the work for a page grows with the number of sizes that
        // have scores.
        for (const ScreenSize& size : hall_.store().sizes())
            tables.push_back({size, hall_.store().table(size.width, size.height, PAGE_ROWS)});
        PageVideos videos;
        for (const ScoreRow& row : daily.rows)
            if (videos_.has(row)) videos.made.insert(row.id);
        for (const SizeTable& table : tables)
            for (const ScoreRow& row : table.rows)
                if (videos_.has(row)) videos.made.insert(row.id);
        if (watch) {
            // Three cases follow: no such score (found stays unset, 404), a score without a video
            // (200), and a score with one.
            videos.watch.shown = true;
            if (std::optional<ScoreRow> row = hall_.store().row(*watch)) {
                videos.watch.found = true;
                // Has to come before the row is moved away on the next line.
                videos.watch.has_video = videos_.has(*row);
                videos.watch.row = std::move(*row);
            } else {
                r.status = 404;
            }
        }
        r.body = render_page(tables, verdict, daily, videos);
    } catch (const StoreError& e) {
        // Called for its log line and its 503; the page has its own words for the client. The
        // verdict is still handed over, because front_page() expires its cookie with this answer
        // and it would otherwise be lost.
        r.status = unavailable(e).status;
        r.body = render_unavailable_page(verdict);
    }
    return r;
}

}  // namespace vexmoor::scores
