// x_keyboard_lock.cpp -- one test at a time, across the test processes that share an X server, takes its
// keyboard: a fullscreen mode grabs the keyboard and pointer, so a second fullscreen set at the same time
// fails, and keys another test sends through the X test extension go to the grabbing window instead.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/test_support.h"

namespace vexmoor::test {

XKeyboardLock::XKeyboardLock()
{
    const char* tmp = std::getenv("TMPDIR");
    const char* display = std::getenv("DISPLAY");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/vexmoor-tests-keyboard-";
    for (const char* c = display ? display : ""; *c; c++) path += (*c == '/' ? '_' : *c);
    path += ".lock";
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        std::perror(path.c_str());
        return;  // the test then runs unguarded, as it did before the lock existed
    }
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }  // any other failure: the test runs unguarded, as above
}

XKeyboardLock::~XKeyboardLock()
{
    if (fd_ >= 0) close(fd_);  // releases the lock
}

}  // namespace vexmoor::test
