// http_front.h -- the score server's HTTP side on libmicrohttpd: event-driven threads that answer every
// connection, the bounds every request meets before a route sees it (header bytes and lines, a deadline
// on the whole request, connections per address prefix and in all, the body's size), submissions handed
// to threads of their own while their connection is suspended, and one log line per request.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/client_address.h"

namespace vexmoor::scores {

// The bounds of the front, with the values the server runs with unless told otherwise.
struct FrontLimits {
    int threads = 4;                  // threads answering connections (each serves many, by events)
    int max_connections = 2048;       // open at once; past that 503
    int per_prefix = 32;              // open at once from one /24 (IPv4) or /64 (IPv6); past that 429
    int idle_seconds = 5;             // a connection that sends or takes nothing this long is closed
    int request_seconds = 30;         // the whole request (headers, part headers, body) must arrive in this
    std::size_t max_recording = 1 << 20;  // bytes of a recording; a larger one is refused (413)
    std::size_t max_body = 0;         // a body announced larger: 413 before it is read
    std::size_t drain_body = 0;       // a body larger than max_body is read on, not kept, up to this
    int in_flight = 34;               // submissions being checked or waiting for a verifier; past that 503
};

constexpr std::size_t MAX_HEADER_BYTES = 8192;  // names and values of a request's header lines together
constexpr int MAX_HEADER_LINES = 64;
constexpr std::size_t CONNECTION_MEMORY = 32768;  // what the library may hold for one connection
constexpr int RETRY_AFTER_SECONDS = 30;           // told to a submission the server is too busy for

struct HttpRequest {
    std::string method, path;
    std::map<std::string, std::string> query;  // the first value of each argument
    std::string peer;                          // the address connected
    std::string client;                        // the client's address (through trusted proxies)
    std::string content_type;
    std::string cookie;                        // the Cookie header (the page's verdict after its form)
    std::string range;                         // the Range header (a part of a video)
    std::string name, replay;                  // a submission's fields, once its form was read
};

// A file sent as an answer's body straight from its descriptor (the library sends it without reading it
// into memory): length bytes from offset. The descriptor is closed once the answer is done with it.
class FileBody {
public:
    FileBody(int fd, std::uint64_t offset, std::uint64_t length) : fd_(fd), offset_(offset), length_(length) {}
    ~FileBody();
    FileBody(const FileBody&) = delete;
    FileBody& operator=(const FileBody&) = delete;
    // The descriptor, handed over: the caller closes it (or has the library close it).
    int release();
    std::uint64_t offset() const { return offset_; }
    std::uint64_t length() const { return length_; }

private:
    int fd_;
    std::uint64_t offset_, length_;
};

struct HttpResponse {
    int status = 200;
    std::string content_type = "application/json";
    std::string body;
    std::shared_ptr<FileBody> file;  // when set, the body is this file's bytes instead of `body`
    std::vector<std::pair<std::string, std::string>> headers;
    std::string verdict;  // for the log line: a submission's id, score and rank, or its refusal's reason
};

// What answers the requests the front lets through.
class HttpRoutes {
public:
    virtual ~HttpRoutes() = default;
    // Whether a POST to path is a submission's form (read by the front, then given to submit).
    virtual bool takes_submissions(const std::string& path) const = 0;
    // A request without a body, in a thread that answers connections: must not wait long.
    virtual HttpResponse answer(const HttpRequest& request) = 0;
    // A submission, in a thread of its own; may wait for a verifier.
    virtual HttpResponse submit(const HttpRequest& request) = 0;
    // A refusal by the front (a bound, a damaged form) in the form the path answers with (page or JSON).
    virtual HttpResponse refuse(const HttpRequest& request, int status, const std::string& error) = 0;
};

class HttpFront {
public:
    HttpFront(HttpRoutes& routes, FrontLimits limits, TrustedProxies proxies, bool log_requests);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Listens on host (an address or a name) and port (0: a free one); the port listened on, or 0 with
    // the reason in why.
    int start(const std::string& host, int port, std::string* why);
    // Stops accepting, lets the requests under way be answered (a verification under way finishes),
    // then closes every connection.
    void stop();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace vexmoor::scores
