// verifier.cpp -- one verifier process: a work folder holding the recording, fork and exec with the
// limits set in between, its output gathered until it ends or its time is up, its process group killed,
// and the end line read.
#include "server/verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

namespace vexmoor::scores {

namespace {

constexpr std::size_t MAX_OUTPUT = 16384;  // of each stream; the game prints one line
constexpr rlim_t MAX_FILE_BYTES = 4 << 20;  // the most a verifier may write into a file
constexpr rlim_t MAX_OPEN_FILES = 256;
constexpr int VERIFIER_NICENESS = 19;  // the lowest scheduling priority
constexpr const char RECORDING_NAME[] = "submitted.vxr";

using Clock = std::chrono::steady_clock;

// A folder of its own for one verifier, removed with everything in it at the end of the scope.
class WorkFolder {
public:
    explicit WorkFolder(const std::string& area)
    {
        const char* tmp = std::getenv("TMPDIR");
        const std::string under = !area.empty() ? area : tmp && *tmp ? tmp : "/tmp";
        std::string pattern = under + "/vexmoor-verify.XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~WorkFolder()
    {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// What the child needs, prepared before fork: after it only async-signal-safe calls are made.
struct Launch {
    std::vector<std::string> args, env;
    std::vector<char*> argv, envp;
    std::string folder;
    rlimit cpu, memory, files, open_files, core;

    Launch(const VerifierSettings& s, const std::string& work, const std::string& recording) : folder(work)
    {
        args = {s.program, "-replay", recording, "-verify"};
        env = s.env;
        env.push_back("HOME=" + work);
        env.push_back("XDG_CONFIG_HOME=" + work + "/config");
        env.push_back("XDG_DATA_HOME=" + work + "/data");
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const auto cpu_seconds = rlim_t(s.cpu_seconds);
        cpu = {cpu_seconds, cpu_seconds + 1};  // SIGXCPU at the soft limit, SIGKILL a second later
        memory = {rlim_t(s.memory_mb) << 20, rlim_t(s.memory_mb) << 20};
        files = {MAX_FILE_BYTES, MAX_FILE_BYTES};
        open_files = {MAX_OPEN_FILES, MAX_OPEN_FILES};
        core = {0, 0};
    }
};

[[noreturn]] void run_child(const Launch& l, int out, int err, pid_t parent)
{
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a server that dies takes its verifiers with it
    if (getppid() != parent) _exit(127);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);  // the server blocks its stop signals in every thread
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &plain, nullptr);
    const int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    close_range(3, ~0U, 0);
    if (chdir(l.folder.c_str()) != 0) _exit(127);
    setrlimit(RLIMIT_CPU, &l.cpu);
    setrlimit(RLIMIT_AS, &l.memory);
    setrlimit(RLIMIT_FSIZE, &l.files);
    setrlimit(RLIMIT_NOFILE, &l.open_files);
    setrlimit(RLIMIT_CORE, &l.core);
    // A replay takes whatever processor time is left: a list request never waits behind one.
    setpriority(PRIO_PROCESS, 0, VERIFIER_NICENESS);
    execve(l.argv[0], l.argv.data(), l.envp.data());
    constexpr char message[] = "the verifier program cannot be started\n";
    if (write(2, message, sizeof message - 1) < 0) _exit(126);
    _exit(126);
}

// Reads what is there without waiting; false at the end of the stream.
bool drain(int fd, std::string* into)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into->append(buffer, std::min(std::size_t(n), MAX_OUTPUT - std::min(MAX_OUTPUT, into->size())));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

struct Finished {
    std::string out, err;
    int status = 0;
    bool timed_out = false;
};

// Gathers the child's output until it ends or the deadline passes (then its group is killed), and
// reaps it. Its process group is killed in any case, so nothing it started lives on.
Finished wait_for(pid_t pid, int out, int err, Clock::time_point deadline)
{
    Finished f;
    Fd process(int(syscall(SYS_pidfd_open, pid, 0)));  // readable once the process has ended
    bool out_open = true, err_open = true, running = true;
    while (running) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            f.timed_out = true;
            break;
        }
        pollfd fds[3] = {{process.get(), POLLIN, 0}, {out_open ? out : -1, POLLIN, 0}, {err_open ? err : -1, POLLIN, 0}};
        if (poll(fds, 3, int(std::min<long long>(left, 1000))) < 0 && errno != EINTR) break;
        if (fds[1].revents) out_open = drain(out, &f.out);
        if (fds[2].revents) err_open = drain(err, &f.err);
        if (process.get() >= 0) {
            running = (fds[0].revents & POLLIN) == 0;
        } else {
            siginfo_t info{};
            running = waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
        }
    }
    kill(-pid, SIGKILL);
    drain(out, &f.out);
    drain(err, &f.err);
    while (waitpid(pid, &f.status, 0) < 0 && errno == EINTR) {
    }
    return f;
}

std::string signal_name(int signal)
{
    const char* abbrev = sigabbrev_np(signal);
    return abbrev ? std::string("SIG") + abbrev : "signal " + std::to_string(signal);
}

// The rest of the last line of text that starts with line_start; empty when there is none.
std::string end_line(const std::string& text, const std::string& line_start)
{
    const std::size_t at = text.rfind(line_start);
    if (at == std::string::npos || (at > 0 && text[at - 1] != '\n')) return "";
    const std::size_t from = at + line_start.size();
    return text.substr(from, text.find('\n', from) - from);
}

Verdict failed(std::string reason)
{
    Verdict v;
    v.kind = Verdict::Kind::FAILED;
    v.reason = std::move(reason);
    return v;
}

}  // namespace

Verdict read_verdict(const std::string& path, const std::string& out, const std::string& err, int wait_status)
{
    if (WIFSIGNALED(wait_status)) {
        const int signal = WTERMSIG(wait_status);
        if (signal == SIGXCPU || signal == SIGKILL) return failed("it used up the verifier's processor time");
        return failed("it crashed the verifier (" + signal_name(signal) + ")");
    }
    const int code = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    static const std::regex matches(R"(score (-?\d+) after (\d+) ticks, matches the recording)");
    static const std::regex differs(R"(score -?\d+ after \d+ ticks, differs from the recording at tick (\d+))");
    const std::string line_start = "replay " + path + ": ";
    const std::string said = end_line(out, line_start);
    std::smatch m;
    if (code == 0 && std::regex_match(said, m, matches)) {
        Verdict v;
        v.kind = Verdict::Kind::MATCHES;
        v.score = std::stoll(m[1]);
        v.ticks = std::stoll(m[2]);
        return v;
    }
    if (code == 1 && std::regex_match(said, m, differs)) {
        Verdict v;
        v.kind = Verdict::Kind::DIFFERS;
        v.tick = std::stoll(m[1]);
        return v;
    }
    const std::string refusal_start = line_start + "it ";
    if (code == 1 && err.starts_with(refusal_start) && err.find('.') != std::string::npos) {
        Verdict v;
        v.kind = Verdict::Kind::REFUSED;
        v.reason = err.substr(refusal_start.size(), err.rfind('.') - refusal_start.size());
        if (v.reason.find('\n') == std::string::npos) return v;
    }
    std::string first_line = (err.empty() ? out : err).substr(0, (err.empty() ? out : err).find('\n'));
    if (first_line.size() > 200) first_line.resize(200);
    return failed("the verifier could not play it (exit code " + std::to_string(code) +
                  (first_line.empty() ? "" : ": " + first_line) + ")");
}

Verdict verify_recording(const VerifierSettings& settings, std::string_view bytes)
{
    WorkFolder work(settings.work_area);
    if (work.path().empty()) return failed("the verifier has no work folder (" + std::string(std::strerror(errno)) + ")");
    const std::string recording = work.path() + "/" + RECORDING_NAME;
    {
        std::ofstream file(recording, std::ios::binary);
        file.write(bytes.data(), std::streamsize(bytes.size()));
        if (!file.flush()) return failed("the verifier's work folder cannot be written");
    }
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return failed("no pipe for the verifier");
    Fd out_read(out[0]), out_write(out[1]);
    if (pipe2(err, O_CLOEXEC) != 0) return failed("no pipe for the verifier");
    Fd err_read(err[0]), err_write(err[1]);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    fcntl(err[0], F_SETFL, O_NONBLOCK);

    const Launch launch(settings, work.path(), recording);
    const pid_t parent = getpid();
    const auto deadline = Clock::now() + std::chrono::seconds(settings.wall_seconds);
    // vfork, not fork: the child borrows the server's memory until it execs instead of copying the page
    // tables of a process of many threads, which would stall every other thread's requests meanwhile
    // (copy-on-write faults on each page they touch next). The child only makes system calls on what
    // Launch prepared, then execs or exits.
    const pid_t pid = vfork();
    if (pid < 0) return failed("the verifier cannot be started (" + std::string(std::strerror(errno)) + ")");
    if (pid == 0) run_child(launch, out[1], err[1], parent);
    setpgid(pid, pid);  // as the child does, so that the group exists whichever runs first
    out_write.reset();
    err_write.reset();
    const Finished f = wait_for(pid, out[0], err[0], deadline);
    if (f.timed_out)
        return failed("it took the verifier longer than " + std::to_string(settings.wall_seconds) + " s");
    return read_verdict(recording, f.out, f.err, f.status);
}

}  // namespace vexmoor::scores
