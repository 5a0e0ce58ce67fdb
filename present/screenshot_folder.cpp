// screenshot_folder.cpp -- where the screenshots go: the player's pictures folder as the desktop names it
// (xdg-user-dir), else ~/Pictures, with a folder of the game's own in it.
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "present/screenshot_folder.h"

extern char** environ;

namespace vexmoor {

namespace {

constexpr std::size_t MAX_ANSWER = 4096;  // a path, and then some; the rest of a longer answer is dropped
constexpr const char GAME_FOLDER[] = "Vexmoor II";

// The path without the slashes that end it ("/home/ann/" is "/home/ann"), so that two spellings of one
// folder compare equal.
std::string_view without_final_slashes(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// Reads what the child prints until it ends its output or the deadline passes; false on the deadline.
bool read_answer(int fd, std::chrono::steady_clock::time_point deadline, std::string* answer)
{
    char buffer[512];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return true;
        if (answer->size() < MAX_ANSWER) answer->append(buffer, static_cast<std::size_t>(got));
    }
}

// Starts xdg-user-dir with its output into the pipe's write end and the other two on /dev/null.
bool start_xdg_user_dir(int output, pid_t* child)
{
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-user-dir";
    char which[] = "PICTURES";
    char* arguments[] = {program, which, nullptr};
    const bool started = posix_spawnp(child, program, &actions, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

}  // namespace

std::string home_folder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(without_final_slashes(home));
    passwd entry{};
    passwd* found = nullptr;
    char strings[4096];
    if (getpwuid_r(getuid(), &entry, strings, sizeof strings, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return std::string(without_final_slashes(found->pw_dir));
    return "";
}

std::string ask_xdg_pictures_folder(int timeout_ms)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return "";
    pid_t child = 0;
    const bool started = start_xdg_user_dir(ends[1], &child);
    close(ends[1]);
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    const bool answered = started && read_answer(ends[0], deadline, &answer);
    close(ends[0]);
    if (!started) return "";
    if (!answered) kill(child, SIGKILL);  // hung: its answer, if any, is not trusted
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!answered || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    const std::size_t line_end = answer.find('\n');
    if (line_end != std::string::npos) answer.resize(line_end);
    return answer;
}

std::string pictures_folder()
{
    const std::string home = home_folder();
    const std::string answer = ask_xdg_pictures_folder(2000);
    if (!answer.empty() && answer[0] == '/' && answer.find('\0') == std::string::npos &&
        without_final_slashes(answer) != home)
        return std::string(without_final_slashes(answer));
    if (home.empty()) return "";
    return home + "/Pictures";
}

std::string screenshot_folder()
{
    const std::string pictures = pictures_folder();
    if (pictures.empty()) return "";
    return (pictures == "/" ? "" : pictures) + "/" + GAME_FOLDER;
}

}  // namespace vexmoor
