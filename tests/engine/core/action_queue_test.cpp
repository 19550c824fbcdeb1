/*
 * Exercises a queue that any thread can post to and one runner empties, and checks order,
 * failures, closing and waking. Actions are run with RunAll or RunOne on the test's own thread.
 * Most tests record what ran in a local list or counter, which must outlive the queue's pending
 * actions because these capture it by reference.
 */
#include "vorn/engine/core/system/action_queue.h"

#include <atomic>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace Vorn::Testing {
namespace {

using testing::ElementsAre;

/// What the runner hands each action, so that other threads need not reach it.
struct Runner {
    // Only actions write to this, and they run on the runner's thread, so it needs no lock even
    // while others post.
    std::vector<std::pair<int, int>> ran;  ///< Poster and number, in the order they ran.
    std::thread::id thread;
};

TEST(ActionQueueTest, ActionsFromOtherThreadsRunOnTheRunnersThreadInTheOrderEachPosted) {
    constexpr int Posts = 2000;
    ActionQueue<Runner&> queue;
    std::atomic<int> finished = 0;
    std::vector<std::thread> posters;
    for (int poster = 0; poster < 2; ++poster) {
        posters.emplace_back([&queue, &finished, poster] {
            for (int number = 0; number < Posts; ++number) {
                // Poster and number are captured by value, because the action may run after the
                // loop has moved on or its thread has ended.
                queue.Post([poster, number](Runner& runner) {
                    EXPECT_EQ(std::this_thread::get_id(), runner.thread);
                    runner.ran.emplace_back(poster, number);
                });
            }
            // Counted after the last post, so once both have counted, every action is in the queue
            // or has run.
            ++finished;
        });
    }
    Runner runner{.thread = std::this_thread::get_id()};
    while (finished < 2) queue.RunAll(runner);  // Alongside the posters.
    for (std::thread& poster : posters) poster.join();
    // Picks up what was posted after the loop's last run began but before it saw both posters
    // finished.
    queue.RunAll(runner);

    ASSERT_EQ(runner.ran.size(), 2U * Posts);
    std::vector<int> next(2, 0);
    // For each poster the numbers must be 0, 1, 2 and so on without gaps, so a lost, doubled or
    // reordered action fails. How the two posters interleave is left open.
    for (const auto& [poster, number] : runner.ran) EXPECT_EQ(number, next[poster]++);
    EXPECT_FALSE(queue.RunOne(runner));
}

TEST(ActionQueueTest, OneThatThrowsIsLoggedAndWhatItPostsWaitsForTheNextRun) {
    LogCapture log;
    ActionQueue<> queue;
    std::vector<std::string> ran;
    queue.Post([&] {
        ran.emplace_back("first");
        // Posted during a run, this waits behind "second" and is left for the next run. Otherwise
        // an action that keeps posting could hold RunAll forever.
        queue.Post([&] { ran.emplace_back("posted while running"); });
        throw std::runtime_error("out of the first");
    });
    queue.Post([&] { ran.emplace_back("second"); });

    queue.RunAll();
    EXPECT_THAT(ran, ElementsAre("first", "second"));
    EXPECT_THAT(log.TakeErrors(), ElementsAre(testing::HasSubstr("out of the first")));
    EXPECT_TRUE(queue.RunOne());
    EXPECT_FALSE(queue.RunOne());
    EXPECT_THAT(ran, ElementsAre("first", "second", "posted while running"));
}

TEST(ActionQueueTest, ARequestIsDoneOnceItHasRunOrBeenLetGo) {
    ActionQueue<> queue;
    int ran = 0;
    const auto isReady = [](const std::future<void>& future) {
        // Waiting for zero seconds asks for the state without blocking, which matters as nothing
        // else would run the action.
        return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    std::future<void> first = queue.Request([&] { ++ran; });
    std::future<void> second = queue.Request([&] { ++ran; });
    EXPECT_FALSE(isReady(first));

    EXPECT_TRUE(queue.RunOne());
    EXPECT_TRUE(isReady(first));
    EXPECT_FALSE(isReady(second));

    // Closing lets the second request go without running it, yet its future becomes ready and get
    // does not throw. A waiter is thus released but cannot tell from the future whether the action
    // ran; the counter stays at 1.
    queue.Close();
    std::future<void> late = queue.Request([&] { ++ran; });
    EXPECT_TRUE(isReady(second));
    EXPECT_TRUE(isReady(late));
    EXPECT_NO_THROW(second.get());
    EXPECT_FALSE(queue.RunOne());
    EXPECT_EQ(ran, 1);
}

TEST(ActionQueueTest, ItWakesItsRunnerOnlyForAnActionThatFindsTheQueueEmpty) {
    int wakes = 0;
    ActionQueue<> queue{[&] { ++wakes; }};
    queue.Post([] {});
    queue.Post([] {});
    EXPECT_EQ(wakes, 1);

    // One of the two actions is still waiting, so the post that follows finds the queue occupied
    // and wakes no one. The runner has to go on until the queue is empty, as it gets no second
    // call.
    EXPECT_TRUE(queue.RunOne());
    queue.Post([] {});
    EXPECT_EQ(wakes, 1) << "one still waited";

    queue.RunAll();
    EXPECT_TRUE(queue.Empty());
    queue.Post([] {});
    EXPECT_EQ(wakes, 2);

    queue.Close();
    queue.Post([] {});
    EXPECT_EQ(wakes, 2) << "a closed queue lets actions go without waking anyone";
}

}  // namespace
}  // namespace Vorn::Testing
