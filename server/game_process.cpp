// game_process.cpp -- one game process: a work folder holding the recording, vfork and exec with the
// limits set in between, its output gathered until it ends, its time is up or the server stops it, its
// process group killed and the process reaped.
#include "server/game_process.h"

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
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace vexmoor::scores {

namespace {

constexpr std::size_t MAX_OUTPUT = 16384;  // of each stream; the game prints one line at its end
constexpr rlim_t MAX_OPEN_FILES = 256;
constexpr int GAME_NICENESS = 19;  // the lowest scheduling priority
constexpr const char RECORDING_NAME[] = "submitted.vxr";
constexpr const char RECORDING_MARK[] = "{recording}";

using Clock = std::chrono::steady_clock;

// A folder of its own for one game, removed with everything in it at the end of the scope.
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

// What the child needs, prepared before vfork: after it only system calls on these are made.
struct Launch {
    std::vector<std::string> args, env;
    std::vector<char*> argv, envp;
    std::string folder;
    rlimit cpu, memory, files, open_files, core;

    Launch(const GameRun& run, const std::string& work, const std::string& recording) : folder(work)
    {
        args.push_back(run.program);
        for (const std::string& a : run.args) args.push_back(a == RECORDING_MARK ? recording : a);
        env = run.env;
        env.push_back("HOME=" + work);
        env.push_back("XDG_CONFIG_HOME=" + work + "/config");
        env.push_back("XDG_DATA_HOME=" + work + "/data");
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const auto cpu_seconds = rlim_t(run.limits.cpu_seconds);
        cpu = {cpu_seconds, cpu_seconds + 1};  // SIGXCPU at the soft limit, SIGKILL a second later
        memory = {rlim_t(run.limits.memory_mb) << 20, rlim_t(run.limits.memory_mb) << 20};
        files = {rlim_t(run.limits.file_bytes), rlim_t(run.limits.file_bytes)};
        open_files = {MAX_OPEN_FILES, MAX_OPEN_FILES};
        core = {0, 0};
    }
};

[[noreturn]] void run_child(const Launch& l, int out, int err, pid_t parent)
{
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a server that dies takes its games with it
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
    // The game takes whatever processor time is left: a list request never waits behind one.
    setpriority(PRIO_PROCESS, 0, GAME_NICENESS);
    execve(l.argv[0], l.argv.data(), l.envp.data());
    constexpr char message[] = "the game's program cannot be started\n";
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

// Gathers the child's output until it ends, the deadline passes or stop_fd becomes readable (then its
// group is killed), and reaps it. Its process group is killed in any case, so nothing it started lives on.
void wait_for(GameEnd* end, int out, int err, int stop_fd, Clock::time_point deadline)
{
    const pid_t pid = end->pid;
    Fd process(int(syscall(SYS_pidfd_open, pid, 0)));  // readable once the process has ended
    bool out_open = true, err_open = true, running = true;
    while (running) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            end->timed_out = true;
            break;
        }
        pollfd fds[4] = {{process.get(), POLLIN, 0}, {out_open ? out : -1, POLLIN, 0}, {err_open ? err : -1, POLLIN, 0},
                         {stop_fd, POLLIN, 0}};
        if (poll(fds, 4, int(std::min<long long>(left, 1000))) < 0 && errno != EINTR) break;
        if (fds[1].revents) out_open = drain(out, &end->out);
        if (fds[2].revents) err_open = drain(err, &end->err);
        if (fds[3].revents) {
            end->stopped = true;
            break;
        }
        if (process.get() >= 0) {
            running = (fds[0].revents & POLLIN) == 0;
        } else {
            siginfo_t info{};
            running = waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
        }
    }
    kill(-pid, SIGKILL);
    drain(out, &end->out);
    drain(err, &end->err);
    while (waitpid(pid, &end->status, 0) < 0 && errno == EINTR) {
    }
}

GameEnd not_started(std::string problem)
{
    GameEnd end;
    end.problem = std::move(problem);
    return end;
}

}  // namespace

GameEnd run_game(const GameRun& run, const std::string& recording_bytes)
{
    WorkFolder work(run.work_area);
    if (work.path().empty()) return not_started("no work folder (" + std::string(std::strerror(errno)) + ")");
    const std::string recording = work.path() + "/" + RECORDING_NAME;
    {
        std::ofstream file(recording, std::ios::binary);
        file.write(recording_bytes.data(), std::streamsize(recording_bytes.size()));
        if (!file.flush()) return not_started("its work folder cannot be written");
    }
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return not_started("no pipe");
    Fd out_read(out[0]), out_write(out[1]);
    if (pipe2(err, O_CLOEXEC) != 0) return not_started("no pipe");
    Fd err_read(err[0]), err_write(err[1]);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    fcntl(err[0], F_SETFL, O_NONBLOCK);

    const Launch launch(run, work.path(), recording);
    const pid_t parent = getpid();
    const auto deadline = Clock::now() + std::chrono::seconds(run.limits.wall_seconds);
    // vfork, not fork: the child borrows the server's memory until it execs instead of copying the page
    // tables of a process of many threads, which would stall every other thread's requests meanwhile
    // (copy-on-write faults on each page they touch next). The child only makes system calls on what
    // Launch prepared, then execs or exits.
    const pid_t pid = vfork();
    if (pid < 0) return not_started("no process (" + std::string(std::strerror(errno)) + ")");
    if (pid == 0) run_child(launch, out[1], err[1], parent);
    setpgid(pid, pid);  // as the child does, so that the group exists whichever runs first
    out_write.reset();
    err_write.reset();
    GameEnd end;
    end.started = true;
    end.pid = pid;
    end.recording = recording;
    wait_for(&end, out[0], err[0], run.stop_fd, deadline);
    return end;
}

}  // namespace vexmoor::scores
