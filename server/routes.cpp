// routes.cpp -- every route of the score server and the limits in front of them: a body that announces
// more than the server takes is refused (413) before it is read, a form is read part by part with a cap
// on each part and a deadline on the whole, and every answer is JSON or the page.
#include "server/routes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "server/page.h"
#include "server/verdict_cookie.h"

namespace vexmoor::scores {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr std::size_t FORM_OVERHEAD = 16384;  // boundaries, part headers and the name, besides the recording
constexpr std::size_t MAX_NAME_BYTES = 256;
constexpr int MAX_PARTS = 4;
constexpr int DEFAULT_LIST = 100, MAX_LIST = 1000, MAX_SIDE = 8192;
constexpr int PAGE_ROWS = 100;
constexpr const char API_SCORES[] = "/api/v1/scores";
constexpr const char FORM_PATH[] = "/submit";
constexpr const char PAGE_POLICY[] =
    "default-src 'none'; img-src 'self'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'";

std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

void send_json(httplib::Response& res, int status, const json& body)
{
    res.status = status;
    res.set_content(dump(body), "application/json");
}

void send_error(httplib::Response& res, int status, const std::string& error)
{
    send_json(res, status, json{{"error", error}});
}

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

// A whole number in [low, high] from a query parameter; fallback when the parameter is absent.
bool int_param(const httplib::Request& req, const char* name, int low, int high, int fallback, int* value)
{
    if (!req.has_param(name)) {
        *value = fallback;
        return fallback >= low;
    }
    const std::string text = req.get_param_value(name);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size() && *value >= low && *value <= high;
}

std::size_t largest_body(const ServerConfig& config) { return config.max_upload + FORM_OVERHEAD; }

// A body this large is not even read to its end: the answer comes before it, and the connection closes.
std::size_t drain_limit(const ServerConfig& config) { return std::max<std::size_t>(4 * largest_body(config), 8 << 20); }

// True when the request announces a body larger than limit bytes.
bool announces_more_than(const httplib::Request& req, std::size_t limit)
{
    if (!req.has_header("Content-Length")) return false;
    const std::string text = req.get_header_value("Content-Length");
    unsigned long long length = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    return ec != std::errc() || end != text.data() + text.size() || length > limit;
}

// True when the request announces a body larger than the server takes.
bool announces_too_much(const httplib::Request& req, const ServerConfig& config)
{
    return announces_more_than(req, largest_body(config));
}

std::string too_large_message(const ServerConfig& config)
{
    return "the submission is too large: a recording may have at most " + std::to_string(config.max_upload) + " bytes";
}

std::string client_address(const httplib::Request& req, const ServerConfig& config)
{
    if (config.forwarded_for && req.has_header("X-Forwarded-For")) {
        std::string chain = req.get_header_value("X-Forwarded-For");
        const std::size_t comma = chain.rfind(',');
        std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
        last.erase(0, last.find_first_not_of(' '));
        last.erase(last.find_last_not_of(' ') + 1);
        if (!last.empty()) return last;
    }
    return req.remote_addr;
}

struct FormResult {
    int status = 0;  // 0 when the form was read
    std::string error;
};

// Reads the multipart form of a submission into the submission's name and recording. A form that turns
// out too large is read on to its end without keeping it (at most the drain's bytes, within the body's
// time), so that the client, which may still be sending, reads the 413 rather than a reset connection.
FormResult read_form(const httplib::Request& req, const httplib::ContentReader& reader, const ServerConfig& config,
                     Submission* submission)
{
    if (!req.is_multipart_form_data())
        return {400, "send a multipart/form-data form with the fields \"name\" and \"replay\""};
    const auto deadline = Clock::now() + std::chrono::seconds(config.body_seconds);
    std::string* field = nullptr;
    std::size_t cap = 0, arrived = 0;
    int parts = 0;
    bool seen_name = false, seen_replay = false, too_large = announces_too_much(req, config);
    FormResult result;
    const bool read = reader(
        [&](const httplib::MultipartFormData& part) {
            bool& seen = part.name == "name" ? seen_name : seen_replay;
            if (++parts > MAX_PARTS || (part.name != "name" && part.name != "replay") || seen) {
                result = {400, "the form holds other fields than one \"name\" and one \"replay\""};
                return false;
            }
            seen = true;
            field = part.name == "name" ? &submission->name : &submission->replay;
            cap = part.name == "name" ? MAX_NAME_BYTES : config.max_upload;
            return true;
        },
        [&](const char* data, std::size_t length) {
            if (Clock::now() > deadline) {
                result = {408, "the submission took longer than " + std::to_string(config.body_seconds) + " s to arrive"};
                return false;
            }
            arrived += length;
            if (arrived > drain_limit(config)) return false;
            if (field == &submission->name && field->size() + length > cap) {
                result = {400, "the name is far too long"};
                return false;
            }
            too_large = too_large || field->size() + length > cap;
            if (!too_large) field->append(data, length);
            return true;
        });
    if (too_large) return {413, too_large_message(config)};
    if (result.status != 0) return result;
    if (!read) return {400, "the form could not be read (a damaged multipart body)"};
    if (!seen_name) return {400, "the form has no field \"name\""};
    if (!seen_replay) return {400, "the form has no field \"replay\" (the .vxr file)"};
    return {};
}

class Routes {
public:
    Routes(HallOfFame& hall, const ServerConfig& config, std::string_view logo)
        : hall_(hall), config_(config), logo_(logo)
    {
    }

    void install(httplib::Server& server)
    {
        server.Post(API_SCORES, [this](const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& reader) { submit_json(req, res, reader); });
        server.Post(FORM_PATH, [this](const httplib::Request& req, httplib::Response& res,
                                      const httplib::ContentReader& reader) { submit_form(req, res, reader); });
        server.Get(API_SCORES, [this](const httplib::Request& req, httplib::Response& res) { list(req, res); });
        server.Get(R"(/api/v1/scores/(\d{1,18})/replay)",
                   [this](const httplib::Request& req, httplib::Response& res) { replay(req, res); });
        server.Get("/", [this](const httplib::Request& req, httplib::Response& res) { front_page(req, res); });
        server.Get("/logo.png", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(logo_), "image/png");
            res.set_header("Cache-Control", "max-age=86400");
        });
    }

    // The page answers the form, JSON every other path.
    void refuse_early(const httplib::Request& req, httplib::Response& res, int status, const std::string& error)
    {
        if (req.path == FORM_PATH)
            answer_form(res, PageVerdict{true, false, "Refused: " + error + ".", ""});
        else
            send_error(res, status, error);
    }

private:
    // The form read into submission and the submission taken; a broken database answers 503.
    Outcome submit(const httplib::Request& req, const httplib::ContentReader& reader, Submission& submission)
    {
        const FormResult form = read_form(req, reader, config_, &submission);
        if (form.status != 0) return Outcome{form.status, form.error, {}, 0};
        submission.address = client_address(req, config_);
        try {
            return hall_.submit(submission);
        } catch (const StoreError& e) {
            return unavailable(e);
        }
    }

    // What a broken database gives instead of an answer.
    static Outcome unavailable(const StoreError& e)
    {
        std::fprintf(stderr, "vexmoor-scores: %s\n", e.what());
        return Outcome{503, "the score table cannot be reached right now: try again later", {}, 0};
    }

    void submit_json(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader)
    {
        Submission submission;
        const Outcome o = submit(req, reader, submission);
        if (o.status != 201) return send_error(res, o.status, o.error);
        json body = row_json(o.row, o.rank);
        res.set_header("Location", std::string(API_SCORES) + "/" + std::to_string(o.row.id) + "/replay");
        send_json(res, 201, body);
    }

    // Post/Redirect/Get: the form's answer sends the browser to the page, with the verdict in a cookie.
    void submit_form(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader)
    {
        Submission submission;
        const Outcome o = submit(req, reader, submission);
        PageVerdict verdict{true, o.status == 201, o.error, submission.name};
        if (o.status == 201)
            verdict.text = "Stored: " + o.row.name + " is number " + std::to_string(o.rank) + " at " +
                           std::to_string(o.row.width) + " x " + std::to_string(o.row.height) + " with " +
                           std::to_string(o.row.score) + " points.";
        else
            verdict.text = "Refused: " + o.error + ".";
        answer_form(res, verdict);
    }

    static void answer_form(httplib::Response& res, const PageVerdict& verdict)
    {
        res.status = 303;
        res.set_header("Location", "/");
        res.set_header("Set-Cookie", verdict_cookie(verdict));
        res.set_content("See the page: /\n", "text/plain; charset=utf-8");
    }

    // The page, with the verdict a form's redirect left in a cookie, shown once.
    void front_page(const httplib::Request& req, httplib::Response& res)
    {
        const std::string cookies = req.get_header_value("Cookie");
        if (cookies.find("vexmoor_verdict=") != std::string::npos) res.set_header("Set-Cookie", expired_verdict_cookie());
        page(res, read_verdict_cookie(cookies));
    }

    void list(const httplib::Request& req, httplib::Response& res)
    {
        int width = 0, height = 0, limit = 0;
        if (!int_param(req, "width", 1, MAX_SIDE, 0, &width) || !int_param(req, "height", 1, MAX_SIDE, 0, &height))
            return send_error(res, 400, "give the screen size as width=W&height=H (1 to 8192 pixels)");
        if (!int_param(req, "limit", 1, MAX_LIST, DEFAULT_LIST, &limit))
            return send_error(res, 400, "limit takes a whole number from 1 to " + std::to_string(MAX_LIST));
        try {
            json scores = json::array();
            std::int64_t rank = 0;
            for (const ScoreRow& row : hall_.store().table(width, height, limit)) scores.push_back(row_json(row, ++rank));
            send_json(res, 200, json{{"width", width}, {"height", height}, {"scores", std::move(scores)}});
        } catch (const StoreError& e) {
            const Outcome o = unavailable(e);
            send_error(res, o.status, o.error);
        }
    }

    void replay(const httplib::Request& req, httplib::Response& res)
    {
        const std::string text = req.matches[1];
        std::int64_t id = 0;
        std::from_chars(text.data(), text.data() + text.size(), id);
        try {
            const std::optional<std::string> bytes = hall_.store().recording(id);
            if (!bytes) return send_error(res, 404, "there is no score " + text);
            res.set_header("Content-Disposition", "attachment; filename=\"vexmoor-" + text + ".vxr\"");
            res.set_content(*bytes, "application/octet-stream");
        } catch (const StoreError& e) {
            const Outcome o = unavailable(e);
            send_error(res, o.status, o.error);
        }
    }

    // The page, or when the scores cannot be read the page that says so (503).
    void page(httplib::Response& res, const PageVerdict& verdict)
    {
        std::vector<SizeTable> tables;
        try {
            for (const ScreenSize& size : hall_.store().sizes())
                tables.push_back({size, hall_.store().table(size.width, size.height, PAGE_ROWS)});
            res.status = 200;
            res.set_content(render_page(tables, verdict), "text/html; charset=utf-8");
        } catch (const StoreError& e) {
            res.status = unavailable(e).status;
            res.set_content(render_unavailable_page(verdict), "text/html; charset=utf-8");
        }
        res.set_header("Content-Security-Policy", PAGE_POLICY);
        res.set_header("Cache-Control", "no-store");
    }

    HallOfFame& hall_;
    const ServerConfig& config_;
    std::string_view logo_;
};

void set_limits(httplib::Server& server, const ServerConfig& config, Routes& routes)
{
    const int threads = config.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
    server.set_read_timeout(config.read_timeout_seconds, 0);
    server.set_write_timeout(config.read_timeout_seconds, 0);
    // One request per connection: an answer given before its request's body was read (below) must close
    // the connection, and cpp-httplib closes it only when no further request may follow.
    server.set_keep_alive_max_count(1);
    server.set_payload_max_length(drain_limit(config));
    // A client that waits for "100 Continue" before the body learns at once that it is too large ...
    server.set_expect_100_continue_handler([&config](const httplib::Request& req, httplib::Response& res) {
        if (!announces_too_much(req, config)) return 100;
        send_error(res, 413, too_large_message(config));
        return 413;
    });
    // ... and one that announces far more than that gets the answer before a byte of it is read.
    server.set_pre_routing_handler([&config, &routes](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "POST" || !announces_more_than(req, drain_limit(config)))
            return httplib::Server::HandlerResponse::Unhandled;
        routes.refuse_early(req, res, 413, too_large_message(config));
        return httplib::Server::HandlerResponse::Handled;
    });
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request& req, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            if (res.status == 404)
                send_error(res, 404, "no such page: " + req.path);
            else
                send_error(res, res.status, "the request could not be served (HTTP " + std::to_string(res.status) + ")");
            return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr e) {
        try {
            if (e) std::rethrow_exception(e);
        } catch (const std::exception& x) {
            std::fprintf(stderr, "vexmoor-scores: %s\n", x.what());
        }
        send_error(res, 500, "the server failed to answer this request");
    });
    if (!config.quiet)
        server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::string path = req.path.substr(0, 200);  // a line per request, whatever the path holds
            for (char& c : path)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
            std::fprintf(stderr, "%s %s %s %d\n", req.remote_addr.c_str(), req.method.c_str(), path.c_str(),
                         res.status);
        });
}

}  // namespace

void install_routes(httplib::Server& server, HallOfFame& hall, const ServerConfig& config, std::string_view logo_png)
{
    // The routes live as long as the server: they are kept by the handlers that call them.
    auto routes = std::make_shared<Routes>(hall, config, logo_png);
    routes->install(server);
    set_limits(server, config, *routes);
    server.set_post_routing_handler([routes](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Content-Type-Options", "nosniff");
    });
}

}  // namespace vexmoor::scores
