/*
 * Posts work to a callback queue from its own thread and from another one, then runs it with
 * RunPending and checks order, counts and lifetime.
 */
#include "platform/web/CallbackQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace engine {
namespace {

TEST(CallbackQueueTest, RunsInOrderAndDefersWorkPostedWhileRunning) {
    auto queue = CallbackQueue::Create();
    std::vector<int> order;
    queue->Post([&] {
        order.push_back(1);
        queue->Post([&] { order.push_back(3); });
    });
    queue->Post([&] { throw std::runtime_error("bad callback"); });
    queue->Post([&] { order.push_back(2); });
    // The throwing callback counts as run and does not stop the one after it; work posted
    // meanwhile waits for the next call.
    EXPECT_EQ(queue->RunPending(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue->RunPending(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(CallbackQueueTest, OtherThreadsPostAndAGoneQueueDropsWork) {
    auto queue = CallbackQueue::Create();
    std::weak_ptr<CallbackQueue> weak = queue;
    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) CallbackQueue::PostTo(weak, [&] { ++ran; });
    });
    // Joining first makes sure all 100 are queued. The callbacks run on this thread, so the plain
    // counter needs no lock.
    worker.join();
    queue->RunPending();
    EXPECT_EQ(ran, 100);
    queue.reset();
    EXPECT_FALSE(CallbackQueue::PostTo(weak, [&] { ++ran; }));
}

}  // namespace
}  // namespace engine
