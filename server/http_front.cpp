// http_front.cpp -- libmicrohttpd run by a few threads of its own (epoll), with the server's bounds on
// top: a connection is counted by its address prefix when it opens (the accept policy closes it at
// once when even its refusal has no room), a watchdog cuts every connection whose request has not
// arrived by its deadline (the library's own time-out is an idle one, which each trickled byte
// restarts), header lines are counted when the headers are in, a submission's form is read by the
// library's multipart reader into a SubmissionForm, and a whole form is handed to a thread of its own
// while its connection is suspended, so no thread that answers connections waits for a verifier.
#include "server/http_front.h"

#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "server/submission_form.h"

namespace vexmoor::scores {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int REFUSALS_AT_ONCE = 256;      // connections open only to be told 429 or 503
constexpr int REFUSAL_SECONDS = 2;         // such a connection's whole request must come in this time
constexpr int ANSWER_SECONDS = 60;         // an answer must have been taken by the client in this time,
constexpr std::uint64_t SLOWEST_TAKING = 64 << 10;  // and a second more for every 64 kB of a file's bytes
constexpr auto WATCH_EVERY = std::chrono::milliseconds(100);
constexpr std::size_t POST_BUFFER = 4096;  // the multipart reader's buffer (a part's header must fit)
constexpr unsigned LISTEN_BACKLOG = 1024;

std::string utc_now()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[80];
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms));
    return text;
}

// A text for the log: at most limit bytes, control characters shown as '?'.
std::string loggable(std::string text, std::size_t limit = 200)
{
    if (text.size() > limit) text.resize(limit);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

}  // namespace

// One open connection, from the library's start notice to its close notice.
struct Connection {
    // READING: the request is arriving (its deadline runs); HANDLING: the server works on it (a route, the
    // form's end); WAITING: a submission's thread has it; ANSWERING: the answer is going out (a deadline of
    // its own); CUT: shut down by the watchdog.
    enum class Phase { READING, HANDLING, WAITING, ANSWERING, CUT };
    int fd = -1;
    std::string peer, prefix;
    bool counted = false;  // in the counts per prefix and in all
    int refusal = 0;       // 429 or 503 when it opened past a limit
    Clock::time_point deadline;
    Phase phase = Phase::READING;
};

// One request on a connection, from its headers to its completion notice.
struct Exchange {
    Connection* connection = nullptr;
    HttpRequest request;
    Clock::time_point start = Clock::now();
    std::unique_ptr<SubmissionForm> form;
    MHD_PostProcessor* reader = nullptr;
    std::size_t body_bytes = 0;
    std::optional<HttpResponse> ready;  // set by a submission's thread
    int status = 0;
    std::size_t bytes = 0;
    std::string verdict;
    ~Exchange()
    {
        if (reader) MHD_destroy_post_processor(reader);
    }
};

struct HttpFront::State {
    HttpRoutes& routes;
    FrontLimits limits;
    TrustedProxies proxies;
    bool log_requests;
    MHD_Daemon* daemon = nullptr;
    MHD_socket listener = MHD_INVALID_SOCKET;

    std::mutex mutex;  // guards what follows
    std::unordered_set<Connection*> connections;
    std::unordered_map<std::string, int> per_prefix;
    int counted = 0, refusing = 0, in_flight = 0;
    bool stopping = false;
    std::condition_variable changed;
    std::thread watchdog;

    State(HttpRoutes& r, FrontLimits l, TrustedProxies p, bool log)
        : routes(r), limits(l), proxies(std::move(p)), log_requests(log)
    {
    }

    void log(const std::string& client, const std::string& method, const std::string& path, int status,
             std::size_t bytes, double ms, const std::string& verdict)
    {
        if (!log_requests) return;
        std::fprintf(stderr, "%s %s %s %s %d %zu %.1f ms%s%s\n", utc_now().c_str(), client.c_str(), method.c_str(),
                     loggable(path).c_str(), status, bytes, ms, verdict.empty() ? "" : " ",
                     loggable(verdict, 300).c_str());
    }

    // --- connections: counted when they open, watched until they close ---

    // Whether a new connection from prefix may open: to be served, or to be told 429 or 503. (A lookup
    // only: the counts keep an entry for a prefix only while it has connections open.)
    bool room_for(const std::string& prefix)
    {
        std::lock_guard lock(mutex);
        const auto open = per_prefix.find(prefix);
        const bool over = counted >= limits.max_connections || (open != per_prefix.end() && open->second >= limits.per_prefix);
        return !over || refusing < REFUSALS_AT_ONCE;
    }

    Connection* opened(MHD_Connection* c)
    {
        auto* conn = new Connection;
        const MHD_ConnectionInfo* fd = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
        const MHD_ConnectionInfo* address = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        conn->fd = fd ? fd->connect_fd : -1;
        conn->peer = address ? address_text(address->client_addr) : "";
        conn->prefix = address_prefix(conn->peer);
        const bool proxy = proxies.trusts(conn->peer);
        std::lock_guard lock(mutex);
        if (counted >= limits.max_connections)
            conn->refusal = 503;
        else if (const auto open = per_prefix.find(conn->prefix);
                 !proxy && open != per_prefix.end() && open->second >= limits.per_prefix)
            conn->refusal = 429;
        if (conn->refusal) {
            refusing++;
            conn->deadline = Clock::now() + std::chrono::seconds(REFUSAL_SECONDS);
        } else {
            conn->counted = true;
            counted++;
            per_prefix[conn->prefix]++;
            conn->deadline = Clock::now() + std::chrono::seconds(limits.request_seconds);
        }
        connections.insert(conn);
        return conn;
    }

    void closed(Connection* conn)
    {
        {
            std::lock_guard lock(mutex);
            connections.erase(conn);
            if (conn->counted) {
                counted--;
                if (--per_prefix[conn->prefix] == 0) per_prefix.erase(conn->prefix);
            } else {
                refusing--;
            }
        }
        changed.notify_all();
        delete conn;
    }

    // answer_bytes: what an answer sends, which the client is given time to take.
    void set_phase(Connection* conn, Connection::Phase phase, std::uint64_t answer_bytes = 0)
    {
        std::lock_guard lock(mutex);
        if (conn->phase == Connection::Phase::CUT) return;
        conn->phase = phase;
        if (phase == Connection::Phase::ANSWERING)
            conn->deadline = Clock::now() + std::chrono::seconds(ANSWER_SECONDS + answer_bytes / SLOWEST_TAKING);
    }

    // The request of a connection past its deadline gets 408 (when it was still arriving and nothing was
    // answered on it) and the socket is shut down; the library then sees its end and closes it. True when
    // a 408 went out, to be logged once the lock is let go.
    bool cut(Connection* conn)
    {
        bool answered = false;
        if (conn->phase == Connection::Phase::READING && conn->refusal == 0) {
            const std::string answer = "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\n"
                                       "Content-Type: application/json\r\nContent-Length: " +
                                       std::to_string(late_body().size()) + "\r\n\r\n" + late_body();
            [[maybe_unused]] const ssize_t sent = ::send(conn->fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            answered = true;
        }
        conn->phase = Connection::Phase::CUT;
        shutdown(conn->fd, SHUT_RDWR);
        return answered;
    }

    std::string late_body() const
    {
        return "{\"error\":\"the request took longer than " + std::to_string(limits.request_seconds) + " s to arrive\"}";
    }

    void watch()
    {
        std::vector<std::string> late;  // the peers of the requests cut, for the log
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait_for(lock, WATCH_EVERY);
            const auto now = Clock::now();
            for (Connection* conn : connections) {
                const bool watched = conn->phase == Connection::Phase::READING || conn->phase == Connection::Phase::ANSWERING;
                if (watched && now > conn->deadline && conn->fd >= 0 && cut(conn)) late.push_back(conn->peer);
            }
            if (stopping && daemon == nullptr) break;
            if (late.empty()) continue;
            lock.unlock();
            for (const std::string& peer : late)
                log(peer, "-", "-", 408, late_body().size(), double(limits.request_seconds) * 1000, "");
            late.clear();
            lock.lock();
        }
    }

    // --- requests ---

    MHD_Result send(MHD_Connection* c, Exchange* ex, const HttpResponse& r)
    {
        const std::uint64_t bytes = r.file ? r.file->length() : r.body.size();
        set_phase(ex->connection, Connection::Phase::ANSWERING, bytes);
        MHD_Response* response = nullptr;
        if (r.file) {
            const int fd = r.file->release();
            response = MHD_create_response_from_fd_at_offset64(r.file->length(), fd, r.file->offset());
            if (!response) close(fd);
        } else {
            response = MHD_create_response_from_buffer(r.body.size(), const_cast<char*>(r.body.data()), MHD_RESPMEM_MUST_COPY);
        }
        if (!response) return MHD_NO;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, r.content_type.c_str());
        MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
        for (const auto& [name, value] : r.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
        // One request per connection: the deadline is the request's, and an answer given before its
        // body was read closes the connection anyway.
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
        const MHD_Result queued = MHD_queue_response(c, unsigned(r.status), response);
        MHD_destroy_response(response);
        ex->status = r.status;
        ex->bytes = bytes;
        ex->verdict = r.verdict;
        return queued;
    }

    MHD_Result refuse(MHD_Connection* c, Exchange* ex, int status, const std::string& error)
    {
        HttpResponse r = routes.refuse(ex->request, status, error);
        if (!r.verdict.size()) r.verdict = "refused: " + error;
        return send(c, ex, r);
    }

    // The first call of a request: its headers are in.
    MHD_Result begin(MHD_Connection* c, Exchange* ex)
    {
        Connection* conn = ex->connection;
        set_phase(conn, Connection::Phase::HANDLING);  // the watchdog writes nothing while a route works
        HttpRequest& req = ex->request;
        req.peer = conn->peer;
        std::size_t header_bytes = 0;
        int header_lines = 0;
        std::string forwarded;
        struct Headers {
            std::size_t* bytes;
            int* lines;
            std::string* forwarded;
        } headers{&header_bytes, &header_lines, &forwarded};
        MHD_get_connection_values(
            c, MHD_HEADER_KIND,
            [](void* cls, MHD_ValueKind, const char* key, const char* value) {
                auto* h = static_cast<Headers*>(cls);
                *h->bytes += std::strlen(key) + (value ? std::strlen(value) : 0);
                ++*h->lines;
                if (value && strcasecmp(key, "X-Forwarded-For") == 0)
                    *h->forwarded += (h->forwarded->empty() ? "" : ",") + std::string(value);
                return MHD_YES;
            },
            &headers);
        req.client = proxies.client(conn->peer, forwarded);
        MHD_get_connection_values(
            c, MHD_GET_ARGUMENT_KIND,
            [](void* cls, MHD_ValueKind, const char* key, const char* value) {
                static_cast<std::map<std::string, std::string>*>(cls)->emplace(key, value ? value : "");
                return MHD_YES;
            },
            &req.query);
        if (const char* type = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_TYPE))
            req.content_type = type;
        if (const char* cookie = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_COOKIE))
            req.cookie = cookie;
        if (const char* range = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_RANGE)) req.range = range;
        if (conn->refusal == 429)
            return refuse(c, ex, 429, "too many connections at once from your network: at most " +
                                          std::to_string(limits.per_prefix));
        if (conn->refusal == 503) return refuse(c, ex, 503, "the server has too many connections right now: try again later");
        if (header_lines > MAX_HEADER_LINES || header_bytes > MAX_HEADER_BYTES)
            return refuse(c, ex, 431, "the request's headers are too large: at most " + std::to_string(MAX_HEADER_LINES) +
                                          " lines and " + std::to_string(MAX_HEADER_BYTES) + " bytes");
        if (req.method != "POST") {
            if (req.method != "GET" && req.method != "HEAD") return refuse(c, ex, 405, "the method " + loggable(req.method, 20) + " is not served");
            return send(c, ex, routes.answer(req));
        }
        if (!routes.takes_submissions(req.path)) return refuse(c, ex, 404, "no such page: " + req.path);
        if (const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH)) {
            char* end = nullptr;
            const unsigned long long announced = std::strtoull(length, &end, 10);
            if (*end != '\0' || announced > limits.max_body)
                return refuse(c, ex, 413, "the submission is too large: a recording may have at most " +
                                              std::to_string(limits.max_recording) + " bytes");
        }
        if (req.content_type.rfind("multipart/form-data", 0) != 0)
            return refuse(c, ex, 400, "send a multipart/form-data form with the fields \"name\" and \"replay\"");
        ex->form = std::make_unique<SubmissionForm>(limits.max_recording);
        ex->reader = MHD_create_post_processor(
            c, POST_BUFFER,
            [](void* cls, MHD_ValueKind, const char* key, const char*, const char*, const char*, const char* data,
               uint64_t offset, size_t size) {
                auto* form = static_cast<SubmissionForm*>(cls);
                return form->take(key ? key : "", offset, std::string_view(data ? data : "", size)) ? MHD_YES : MHD_NO;
            },
            ex->form.get());
        if (!ex->reader) return refuse(c, ex, 400, "the form could not be read (a multipart form without its boundary)");
        set_phase(conn, Connection::Phase::READING);  // the body is to come, within the request's deadline
        return MHD_YES;
    }

    MHD_Result body(Exchange* ex, const char* data, std::size_t* size)
    {
        ex->body_bytes += *size;
        if (ex->body_bytes > limits.drain_body) return MHD_NO;  // far too large to read on: closed
        if (ex->reader && MHD_post_process(ex->reader, data, *size) != MHD_YES) {
            if (ex->form->finish().status == 0) ex->form->damaged();
            MHD_destroy_post_processor(ex->reader);
            ex->reader = nullptr;
        }
        *size = 0;
        return MHD_YES;
    }

    // The whole body is in: the form's verdict, then a thread of its own for the submission.
    MHD_Result complete(MHD_Connection* c, Exchange* ex)
    {
        set_phase(ex->connection, Connection::Phase::HANDLING);
        if (ex->reader) {
            if (MHD_destroy_post_processor(ex->reader) != MHD_YES && ex->form->finish().status == 0) ex->form->damaged();
            ex->reader = nullptr;
        }
        const FormVerdict verdict = ex->form->finish();
        if (verdict.status != 0) return refuse(c, ex, verdict.status, verdict.error);
        int under_way = -1;
        {
            std::lock_guard lock(mutex);
            if (in_flight >= limits.in_flight || stopping)
                under_way = in_flight;
            else
                in_flight++;
        }
        if (under_way >= 0) {
            HttpResponse r = routes.refuse(ex->request, 503, "the server is busy playing other games again: try again in a minute");
            r.headers.emplace_back("Retry-After", std::to_string(RETRY_AFTER_SECONDS));
            r.verdict = "refused: busy (" + std::to_string(under_way) + " submissions under way)";
            return send(c, ex, r);
        }
        ex->request.name = ex->form->name();
        ex->request.replay = ex->form->take_replay();
        set_phase(ex->connection, Connection::Phase::WAITING);
        MHD_suspend_connection(c);
        try {
            std::thread([this, c, ex] { finish_submission(c, ex, routes.submit(ex->request)); }).detach();
        } catch (const std::system_error&) {
            finish_submission(c, ex, routes.refuse(ex->request, 503, "the server cannot take a submission right now: try again later"));
        }
        return MHD_YES;
    }

    // A submission's answer, handed back to the suspended connection's thread.
    void finish_submission(MHD_Connection* c, Exchange* ex, HttpResponse r)
    {
        {
            std::lock_guard lock(mutex);
            ex->ready = std::move(r);
        }
        MHD_resume_connection(c);
        {
            std::lock_guard lock(mutex);
            in_flight--;
        }
        changed.notify_all();
    }

    MHD_Result handle(MHD_Connection* c, const char* url, const char* method, const char* data, std::size_t* size,
                      void** context)
    {
        auto* ex = static_cast<Exchange*>(*context);
        if (!ex) {
            ex = new Exchange;
            *context = ex;
            const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
            ex->connection = static_cast<Connection*>(info->socket_context);
            ex->request.method = method;
            ex->request.path = url;
            return begin(c, ex);
        }
        {
            std::unique_lock lock(mutex);
            if (ex->ready) {
                HttpResponse r = std::move(*ex->ready);
                ex->ready.reset();
                lock.unlock();
                return send(c, ex, r);
            }
        }
        if (*size != 0) return body(ex, data, size);
        return complete(c, ex);
    }

    void completed(Exchange* ex)
    {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - ex->start).count();
        if (ex->status != 0)
            log(ex->request.client, ex->request.method, ex->request.path, ex->status, ex->bytes, ms, ex->verdict);
        delete ex;
    }
};

FileBody::~FileBody()
{
    if (fd_ >= 0) close(fd_);
}

int FileBody::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

HttpFront::HttpFront(HttpRoutes& routes, FrontLimits limits, TrustedProxies proxies, bool log_requests)
    : state_(std::make_unique<State>(routes, limits, std::move(proxies), log_requests))
{
}

HttpFront::~HttpFront() { stop(); }

int HttpFront::start(const std::string& host, int port, std::string* why)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0) {
        *why = "cannot listen on " + host + ": " + gai_strerror(error);
        return 0;
    }
    State* s = state_.get();
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
    if (found->ai_family == AF_INET6) flags |= MHD_USE_DUAL_STACK;  // IPv4 clients too, as IPv4-mapped addresses
    const FrontLimits& l = s->limits;
    s->daemon = MHD_start_daemon(
        flags, 0,
        [](void* cls, const sockaddr* address, socklen_t) {
            auto* state = static_cast<State*>(cls);
            return state->room_for(address_prefix(address_text(address))) ? MHD_YES : MHD_NO;
        },
        s,
        [](void* cls, MHD_Connection* c, const char* url, const char* method, const char*, const char* data,
           size_t* size, void** context) { return static_cast<State*>(cls)->handle(c, url, method, data, size, context); },
        s, MHD_OPTION_SOCK_ADDR, found->ai_addr, MHD_OPTION_THREAD_POOL_SIZE, unsigned(std::max(1, l.threads)),
        MHD_OPTION_CONNECTION_LIMIT, unsigned(l.max_connections + REFUSALS_AT_ONCE), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        CONNECTION_MEMORY, MHD_OPTION_CONNECTION_TIMEOUT, unsigned(l.idle_seconds), MHD_OPTION_LISTEN_BACKLOG_SIZE,
        LISTEN_BACKLOG, MHD_OPTION_NOTIFY_CONNECTION,
        +[](void* cls, MHD_Connection* c, void** socket_context, MHD_ConnectionNotificationCode code) {
            auto* state = static_cast<State*>(cls);
            if (code == MHD_CONNECTION_NOTIFY_STARTED)
                *socket_context = state->opened(c);
            else if (*socket_context)
                state->closed(static_cast<Connection*>(*socket_context));
        },
        s, MHD_OPTION_NOTIFY_COMPLETED,
        +[](void* cls, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
            if (*context) static_cast<State*>(cls)->completed(static_cast<Exchange*>(*context));
            *context = nullptr;
        },
        s, MHD_OPTION_EXTERNAL_LOGGER, +[](void*, const char*, va_list) {}, nullptr, MHD_OPTION_END);
    freeaddrinfo(found);
    if (!s->daemon) {
        *why = "cannot listen on " + host + " port " + std::to_string(port) + " (" + std::strerror(errno) + ")";
        return 0;
    }
    s->watchdog = std::thread([s] { s->watch(); });
    const MHD_DaemonInfo* info = MHD_get_daemon_info(s->daemon, MHD_DAEMON_INFO_BIND_PORT);
    return info ? info->port : port;
}

void HttpFront::stop()
{
    State* s = state_.get();
    if (!s->daemon) return;
    s->listener = MHD_quiesce_daemon(s->daemon);
    {
        // The submissions under way are answered; then the answers have a while to go out.
        std::unique_lock lock(s->mutex);
        s->stopping = true;
        s->changed.wait(lock, [s] { return s->in_flight == 0; });
        s->changed.wait_for(lock, std::chrono::seconds(5), [s] { return s->connections.empty(); });
    }
    MHD_stop_daemon(s->daemon);
    {
        std::lock_guard lock(s->mutex);
        s->daemon = nullptr;
    }
    s->changed.notify_all();
    if (s->watchdog.joinable()) s->watchdog.join();
    if (s->listener != MHD_INVALID_SOCKET) close(s->listener);
    s->listener = MHD_INVALID_SOCKET;
}

}  // namespace vexmoor::scores
