// game_process.h -- the game run by the server in a process of its own, never in the server's: a work
// folder of its own (removed afterwards), its own process group, the lowest scheduling priority, limits on
// processor time, memory, file size and wall time, no core file, only the environment it is given, and
// killed with its whole group when its time is up, when the server asks or when the server dies. The
// verifier (-verify) and the video renderer (-video) both run the game so.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vexmoor::scores {

struct GameLimits {
    long cpu_seconds = 20;        // RLIMIT_CPU: SIGXCPU at it, SIGKILL a second later
    long memory_mb = 1024;        // RLIMIT_AS
    long long file_bytes = 4 << 20;  // RLIMIT_FSIZE: the largest file it may write
    int wall_seconds = 60;        // then its process group is killed
};

// What the game is asked to do: PROGRAM ARGS..., where "{recording}" in ARGS stands for the recording's
// path in the work folder.
struct GameRun {
    std::string program;
    std::vector<std::string> args;
    std::vector<std::string> env;  // its whole environment, NAME=VALUE, besides HOME and the XDG folders
    std::string work_area;         // where its work folder is made; TMPDIR (or /tmp) when empty
    GameLimits limits;
    int stop_fd = -1;              // when it becomes readable, the game is killed (the server is stopping)
};

struct GameEnd {
    bool started = false;     // false: no work folder, pipe or process (problem says why)
    std::string problem;
    std::string recording;    // the recording's path as the game was given it
    pid_t pid = 0;
    std::string out, err;     // what it printed, at most 16 kB of each
    int status = 0;           // its wait status
    bool timed_out = false;   // killed at the wall-time limit
    bool stopped = false;     // killed because stop_fd became readable
};

// Writes the recording's bytes into a new work folder, runs the game there and waits until it has ended
// or has been killed; its process group is killed in any case and the work folder removed.
GameEnd run_game(const GameRun& run, const std::string& recording_bytes);

}  // namespace vexmoor::scores
