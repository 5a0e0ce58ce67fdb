// test_verifier_slots.cpp -- no more verifiers at once than there are slots, no more submissions waiting
// than the queue holds, and a wait that runs out gives no slot.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "server/verifier_slots.h"

namespace vexmoor::scores {
namespace {

using namespace std::chrono_literals;

// Threads compete for a few slots while atomics record what they got. A VerifierSlot holds its
// slot until it goes out of scope; a slot taken with take stays taken, even after its thread ends,
// until give_back is called.
TEST(VerifierSlotsTest, NeverMoreAtOnceThanSlots)
{
    VerifierSlots slots(2, 100);
    std::atomic<int> running{0}, most{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 12; i++)
        workers.emplace_back([&] {
            const VerifierSlot slot(slots, 30s);
            ASSERT_TRUE(slot.held());
            const int now = ++running;
            int seen = most.load();
            // A failed exchange reloads seen, so the loop ends once most is at least now.
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            // Holding the slot for a while makes the threads overlap; otherwise the peak might
            // never reach 2.
            std::this_thread::sleep_for(5ms);
            --running;
        });
    for (std::thread& t : workers) t.join();
    EXPECT_EQ(most.load(), 2);
    EXPECT_EQ(slots.free(), 2);
    EXPECT_EQ(slots.waiting(), 0);
}

TEST(VerifierSlotsTest, TurnsAwayPastTheQueueAndAfterTheWait)
{
    VerifierSlots slots(1, 1);
    ASSERT_TRUE(slots.take(0ms));
    std::atomic<bool> queued_got{false};
    std::thread queued([&] { queued_got = slots.take(30s); });
    // The other thread must be in the queue first, or the take below could wait there itself.
    for (int i = 0; i < 3000 && slots.waiting() == 0; i++) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(slots.waiting(), 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(slots.take(30s)) << "the queue of one was full: turned away at once";
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    slots.give_back();
    queued.join();
    EXPECT_TRUE(queued_got.load());
    EXPECT_FALSE(slots.take(50ms)) << "the one slot is held: the wait runs out";
    slots.give_back();
    EXPECT_TRUE(slots.take(0ms));
}

}  // namespace
}  // namespace vexmoor::scores
