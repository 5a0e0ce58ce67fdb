// load_client.cpp -- the score server's load: submitting clients that each send their own recordings one
// after another, beside list requests at a steady rate, against one or more server processes (the
// clients take them in turn). Prints the latencies (p50, p99) of lists and submissions, the verifications
// a second per core and every error; exits 1 when any request failed. Loopback addresses only; every
// loop is bounded in count and time.
//
// load_client --server http://127.0.0.1:P [--server ...] --recordings DIR --clients 16 --per-client 50
//             --lists-per-second 1000 --list-seconds 30 --idle-seconds 5 --deadline 1800 --width 640 --height 480
//             --render-seconds 20
// With --render-seconds, the lists go on for that long after the last submission was answered, while the
// servers render the videos of the games that entered the first 10 places (load.sh samples the renders).
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::vector<std::string> servers;
    std::string recordings;
    int clients = 16, per_client = 50, lists_per_second = 1000, list_seconds = 30, idle_seconds = 5;
    int deadline_seconds = 1800, width = 640, height = 480;
    int render_seconds = 0;
};

// Latencies in microseconds, and the errors, from many threads.
class Tally {
public:
    void add(long micros)
    {
        std::lock_guard lock(mutex_);
        micros_.push_back(micros);
    }
    void error(const std::string& what)
    {
        std::lock_guard lock(mutex_);
        if (errors_.size() < 20) errors_.push_back(what);
        error_count_++;
    }
    // The p-th percentile in milliseconds.
    double percentile(double p)
    {
        std::lock_guard lock(mutex_);
        if (micros_.empty()) return 0;
        std::sort(micros_.begin(), micros_.end());
        return micros_[std::min(micros_.size() - 1, std::size_t(p / 100 * double(micros_.size())))] / 1000.0;
    }
    std::size_t count()
    {
        std::lock_guard lock(mutex_);
        return micros_.size();
    }
    long errors() const { return error_count_; }
    void print_errors(const char* what)
    {
        for (const std::string& e : errors_) std::printf("  %s error: %s\n", what, e.c_str());
    }

private:
    std::mutex mutex_;
    std::vector<long> micros_;
    std::vector<std::string> errors_;
    std::atomic<long> error_count_{0};
};

// host and port of a loopback URL; anything else is refused.
bool loopback(const std::string& url, std::string* host, int* port)
{
    const std::string prefix = "http://127.";
    if (url.rfind(prefix, 0) != 0) return false;
    const std::size_t colon = url.rfind(':');
    *host = url.substr(7, colon - 7);
    *port = std::stoi(url.substr(colon + 1));
    return true;
}

// A client of the server a thread takes in turn; every answer may take read_seconds.
std::unique_ptr<httplib::Client> client_for(const Options& o, int index, int read_seconds)
{
    std::string host;
    int port = 0;
    loopback(o.servers[std::size_t(index) % o.servers.size()], &host, &port);
    auto client = std::make_unique<httplib::Client>(host, port);
    client->set_read_timeout(read_seconds, 0);
    return client;
}

long micros_since(Clock::time_point start)
{
    return long(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
}

// Lists at a steady rate for `seconds`, or until *stop, from `threads` threads that each keep their share
// of the rate.
void run_lists(const Options& o, int seconds, Tally& tally, const std::atomic<bool>* stop = nullptr)
{
    const int threads = 8;
    const auto period = std::chrono::microseconds(1000000LL * threads / std::max(1, o.lists_per_second));
    const std::string path = "/api/v1/scores?width=" + std::to_string(o.width) + "&height=" + std::to_string(o.height) +
                             "&limit=100";
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; t++)
        workers.emplace_back([&, t] {
            const auto client = client_for(o, t, 30);
            const auto end = Clock::now() + std::chrono::seconds(seconds);
            auto next = Clock::now() + period * t / threads;
            while (next < end && !(stop && *stop)) {
                std::this_thread::sleep_until(next);
                const auto start = Clock::now();
                auto res = client->Get(path);
                if (!res || res->status != 200)
                    tally.error(res ? "list status " + std::to_string(res->status) : "list: " + httplib::to_string(res.error()));
                else
                    tally.add(micros_since(start));
                next += period;
            }
        });
    for (std::thread& w : workers) w.join();
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each client sends its own per_client recordings one after another, until done or the deadline.
void run_submissions(const Options& o, const std::vector<std::filesystem::path>& files, Tally& tally,
                     std::atomic<long>& stored)
{
    std::vector<std::thread> clients;
    const auto deadline = Clock::now() + std::chrono::seconds(o.deadline_seconds);
    for (int c = 0; c < o.clients; c++)
        clients.emplace_back([&, c] {
            const auto client = client_for(o, c, 600);
            for (int i = 0; i < o.per_client && Clock::now() < deadline; i++) {
                const std::size_t n = std::size_t(c * o.per_client + i);
                if (n >= files.size()) break;
                const httplib::MultipartFormDataItems form = {
                    {"name", "Load " + std::to_string(n), "", ""},
                    {"replay", read_file(files[n]), files[n].filename().string(), "application/octet-stream"}};
                const auto start = Clock::now();
                auto res = client->Post("/api/v1/scores", form);
                if (!res || res->status != 201) {
                    tally.error(files[n].filename().string() + ": " +
                                (res ? std::to_string(res->status) + " " + res->body : httplib::to_string(res.error())));
                    continue;
                }
                tally.add(micros_since(start));
                stored++;
            }
        });
    for (std::thread& c : clients) c.join();
}

bool parse(int argc, char** argv, Options* o)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--server") o->servers.push_back(v);
        else if (a == "--recordings") o->recordings = v;
        else if (a == "--clients") o->clients = std::stoi(v);
        else if (a == "--per-client") o->per_client = std::stoi(v);
        else if (a == "--lists-per-second") o->lists_per_second = std::stoi(v);
        else if (a == "--list-seconds") o->list_seconds = std::stoi(v);
        else if (a == "--idle-seconds") o->idle_seconds = std::stoi(v);
        else if (a == "--deadline") o->deadline_seconds = std::stoi(v);
        else if (a == "--width") o->width = std::stoi(v);
        else if (a == "--height") o->height = std::stoi(v);
        else if (a == "--render-seconds") o->render_seconds = std::stoi(v);
        else return false;
    }
    std::string host;
    int port = 0;
    for (const std::string& s : o->servers)
        if (!loopback(s, &host, &port)) return false;
    return !o->servers.empty() && !o->recordings.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, &o)) {
        std::fprintf(stderr, "usage: %s --server http://127.x.x.x:PORT ... --recordings DIR [...] (loopback only)\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(o.recordings)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    // The lists alone first, then beside the submissions: the two sets of figures side by side.
    Tally idle_lists, lists, submissions;
    run_lists(o, o.idle_seconds, idle_lists);
    std::atomic<long> stored{0};
    const auto start = Clock::now();
    // The lists beside the submissions stop when the last submission is answered (short games may all be
    // stored before list_seconds are over), and the verifications are counted over the submissions' time.
    double seconds = 0;
    std::atomic<bool> submitted{false};
    std::thread submitting([&] {
        run_submissions(o, files, submissions, stored);
        seconds = double(micros_since(start)) / 1e6;
        submitted = true;
    });
    run_lists(o, o.list_seconds, lists, &submitted);
    submitting.join();
    Tally render_lists;  // after the submissions, while the videos of the best are rendered
    if (o.render_seconds > 0) {
        std::printf("renders from now on\n");
        std::fflush(stdout);
        run_lists(o, o.render_seconds, render_lists);
        std::printf("renders until now\n");
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());

    std::printf("lists alone:              %zu, p50 %.2f ms, p99 %.2f ms\n", idle_lists.count(),
                idle_lists.percentile(50), idle_lists.percentile(99));
    std::printf("lists beside submissions: %zu, p50 %.2f ms, p99 %.2f ms (p99 %.1f times the lists alone)\n",
                lists.count(), lists.percentile(50), lists.percentile(99),
                idle_lists.percentile(99) > 0 ? lists.percentile(99) / idle_lists.percentile(99) : 0.0);
    if (o.render_seconds > 0)
        std::printf("lists beside renders:     %zu, p50 %.2f ms, p99 %.2f ms (p99 %.1f times the lists alone)\n",
                    render_lists.count(), render_lists.percentile(50), render_lists.percentile(99),
                    idle_lists.percentile(99) > 0 ? render_lists.percentile(99) / idle_lists.percentile(99) : 0.0);
    std::printf("submissions stored:       %ld in %.1f s, p50 %.0f ms, p99 %.0f ms\n", stored.load(), seconds,
                submissions.percentile(50), submissions.percentile(99));
    std::printf("verifications:            %.2f a second, %.2f a second per core (%u cores)\n", double(stored) / seconds,
                double(stored) / seconds / cores, cores);
    const long errors = idle_lists.errors() + lists.errors() + render_lists.errors() + submissions.errors();
    std::printf("errors:                   %ld\n", errors);
    idle_lists.print_errors("list");
    lists.print_errors("list");
    render_lists.print_errors("list");
    submissions.print_errors("submission");
    return errors == 0 ? 0 : 1;
}
