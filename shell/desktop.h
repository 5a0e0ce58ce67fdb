// desktop.h -- the way out that the close button and the quit signals both take.
#pragma once

namespace vexmoor {

// What the close button does: sets close_requested and queues an Escape, which ends whatever dialog is
// up. Safe in the library's input and timer contexts, not in a signal handler.
void request_close();

}  // namespace vexmoor
