/*
 * Has several threads fill and drain a lock-free queue and stack at once, then checks priority
 * order and how a thread wrapper reports its end. The concurrent tests share one harness, which
 * checks that no number is lost or doubled and returns what each taker got, so the queue test can
 * check order as well.
 */
#include <gmock/gmock.h>

#include "support/wait.h"
#include "vorn/networking/structures/limited_priority_queue.h"
#include "vorn/networking/structures/lock_free_stack.h"
#include "vorn/networking/structures/threading.h"

namespace Vorn::Testing {
namespace {

using namespace Networking::Quenor::Structures;
using Item = std::unique_ptr<int>;

constexpr int Threads = 4;
constexpr int ItemsEach = 20'000;

/// Has several threads put numbers in while as many take them out. Returns what each taker got.
template <class Put, class Take>
std::array<std::vector<int>, Threads> Exchange(Put put, Take take) {
    std::array<std::vector<int>, Threads> taken;
    std::atomic<int> left = Threads * ItemsEach;
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < Threads; ++thread) {
        threads.emplace_back([=] {
            // Numbers are unique and carry their producer: with 4 threads, item 2 of thread 3 is 2
            // * 4 + 3 = 11, and 11 % 4 gives 3 back.
            for (int i = 0; i < ItemsEach; ++i) put(std::make_unique<int>(i * Threads + thread));
        });
        threads.emplace_back([&, thread] {
            // left falls only after a successful take, so an empty container does not end a taker
            // while producers are still at work.
            for (; left > 0; std::this_thread::yield()) {
                for (; const auto item = take(); --left) taken[thread].push_back(**item);
            }
        });
    }
    // Destroying a jthread joins it, so taken is complete and no longer shared from here on.
    threads.clear();

    std::vector<int> times(Threads * ItemsEach);
    for (const auto& numbers : taken) {
        for (const int number : numbers) ++times.at(number);
    }
    EXPECT_EQ(std::ranges::count(times, 1), std::ssize(times));
    return taken;
}

TEST(StructuresTest, TheQueueGivesEachItemOnceAndInItsProducersOrder) {
    LockFreeQueue<Item> queue;
    const auto taken = Exchange([&](Item item) { queue.Enqueue(std::move(item)); }, [&] { return queue.Dequeue(); });
    for (const auto& numbers : taken) {
        std::array<int, Threads> last{};
        // Seeing 7 and then 11 from producer 3 is in order; the reverse fails. Equality has to
        // pass, as last starts at 0 and so does producer 0.
        for (const int number : numbers) ASSERT_LE(std::exchange(last[number % Threads], number), number);
    }
    EXPECT_FALSE(queue.Dequeue());
    queue.Enqueue(std::make_unique<int>());  // Goes with the queue.
}

TEST(StructuresTest, TheStackGivesEachItemOnceAndTheNewestFirst) {
    LockFreeStack<Item> stack;
    Exchange([&](Item item) { stack.Push(std::move(item)); }, [&] { return stack.Pop(); });
    for (const int number : {1, 2}) stack.Push(std::make_unique<int>(number));
    EXPECT_EQ(*stack.Pop().value(), 2);
}

TEST(StructuresTest, HigherPrioritiesLeaveFirst) {
    LimitedPriorityQueue<char, std::optional<std::string_view>> queue(std::make_unique<StringPriorityConverter>());
    for (const auto& [item, priority] : {std::pair{'c', ""}, {'b', "Medium"}, {'d', "low"}, {'a', "hIGH"}}) {
        queue.Enqueue(item, priority);
    }
    // The refused item must not stay behind, or it would turn up in the order below.
    EXPECT_THROW(queue.Enqueue('x', std::nullopt), std::invalid_argument);
    std::string order;
    while (const auto item = queue.Dequeue()) order += *item;
    EXPECT_EQ(order, "abcd");
}

TEST(StructuresTest, AWaitableThreadSignalsItsEndAndPassesOnItsFailure) {
    Networking::Quenor::Threading::WaitableThread thread([](const std::stop_token& abort) {
        if (WaitUntil([&] { return abort.stop_requested(); })) throw std::range_error("aborted");
    });
    thread.Start();
    EXPECT_FALSE(thread.Wait({}));
    thread.Abort();
    EXPECT_TRUE(thread.Wait(Patience));
    EXPECT_THROW(thread.Join(), std::range_error);
}

}  // namespace
}  // namespace Vorn::Testing
