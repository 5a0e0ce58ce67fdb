// verifier_slots.cpp -- the slots and the queue in front of them, under one mutex.
#include "server/verifier_slots.h"

namespace vexmoor::scores {

bool VerifierSlots::take(std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    if (free_ > 0 && waiting_ == 0) {
        free_--;
        return true;
    }
    // With a queue of 0, a caller that finds no free slot is turned away at once.
    if (waiting_ >= queue_) return false;
    waiting_++;
    // The mutex is released while asleep, letting give_back() in; free_ is rechecked on waking, so
    // a spurious wake-up takes no slot.
    const bool got = freed_.wait_for(lock, wait, [&] { return free_ > 0; });
    waiting_--;
    if (got) free_--;
    return got;
}

void VerifierSlots::give_back()
{
    {
        std::lock_guard lock(mutex_);
        free_++;
    }
    // One slot came free, so one waiter is woken, after the unlock.
    freed_.notify_one();
}

int VerifierSlots::free() const
{
    std::lock_guard lock(mutex_);
    return free_;
}

int VerifierSlots::waiting() const
{
    std::lock_guard lock(mutex_);
    return waiting_;
}

}  // namespace vexmoor::scores
