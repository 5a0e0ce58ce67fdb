// test_support.h -- what every unit test binary shares: the library initialised with a real window
// (tests run under an X server), mode switches, the game's data file, and a disk or process that is gone.
// Built on GoogleTest.
#pragma once

#include <allegro.h>
#include <sys/types.h>

namespace vexmoor::test {

// Sets a windowed mode of w x h at the given depth (15 or 16); true on success. The environment starts
// every binary at 640 x 480, 16 bpp; a test that switches should switch back with restore_default_mode().
bool set_test_mode(int w, int h, int depth = 16);
void restore_default_mode();

// Loads the built demo.dat once per binary and sets vexmoor::datafile to it.
DATAFILE* load_test_datafile();

// A full disk, for this process alone: from fill_disk until empty_disk no file it writes may grow past a
// few bytes, and such a write fails (EFBIG) instead of ending the process.
void fill_disk();
void empty_disk();
// The id of a process that has ended and been reaped, so that no process has it now; -1 when none could be
// started.
pid_t gone_process_id();

// Holds the keyboard of the X server the tests share for as long as it lives, against the tests of other
// processes on the same server: a test that sets a fullscreen mode (which grabs the keyboard) or sends keys
// through the X test extension takes it first. Waits while another holds it.
class XKeyboardLock {
public:
    XKeyboardLock();
    ~XKeyboardLock();
    XKeyboardLock(const XKeyboardLock&) = delete;
    XKeyboardLock& operator=(const XKeyboardLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace vexmoor::test
