// system_faults.cpp -- what the tests of saves use to make the system refuse: a full disk for this process
// alone, and a process id that no process has.
// Built on GoogleTest.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_support.h"

namespace vexmoor::test {

namespace {

rlimit saved_size_limit;

}  // namespace

void fill_disk()
{
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_size_limit);
    rlimit tiny = saved_size_limit;
    tiny.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &tiny);
}

void empty_disk()
{
    setrlimit(RLIMIT_FSIZE, &saved_size_limit);
    signal(SIGXFSZ, SIG_DFL);
}

pid_t gone_process_id()
{
    const pid_t child = fork();
    if (child == 0) _exit(0);
    if (child < 0 || waitpid(child, nullptr, 0) != child) return -1;
    return child;  // reaped: no process has this id now
}

}  // namespace vexmoor::test
