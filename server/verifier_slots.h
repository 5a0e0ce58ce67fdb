// verifier_slots.h -- how many verifiers run at once: a fixed number of slots and a bounded queue of
// submissions waiting for one. Past the queue, or past the longest wait, a submission is turned away.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vexmoor::scores {

class VerifierSlots {
public:
    VerifierSlots(int slots, int queue) : free_(slots), queue_(queue) {}

    // Takes a slot, waiting in the queue for one when all are busy, at most `wait`. False (and no slot)
    // when the queue is full or the wait ran out.
    bool take(std::chrono::milliseconds wait);
    // Gives back a slot taken by take().
    void give_back();

    // Slots free and submissions waiting now (for tests and the log).
    int free() const;
    int waiting() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    int free_;
    const int queue_;
    int waiting_ = 0;
};

// A slot for as long as the scope lasts.
class VerifierSlot {
public:
    VerifierSlot(VerifierSlots& slots, std::chrono::milliseconds wait) : slots_(slots), held_(slots.take(wait)) {}
    ~VerifierSlot()
    {
        if (held_) slots_.give_back();
    }
    VerifierSlot(const VerifierSlot&) = delete;
    VerifierSlot& operator=(const VerifierSlot&) = delete;
    bool held() const { return held_; }

private:
    VerifierSlots& slots_;
    const bool held_;
};

}  // namespace vexmoor::scores
