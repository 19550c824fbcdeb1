/*
 * Keeps the threads it starts in a list inside a function-local static, whose destructor
 * interrupts them and waits for them. `Start` adds an entry; the thread takes its own out through
 * `Finish` and leaves its handle for the next one to join. One mutex guards the list, that handle
 * and `closing`.
 */
#include "vorn/networking/transports/io/io_threads.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

#include "vorn/engine/core/system/log.h"

namespace Vorn::Networking::IoThreads {
namespace {

class Registry {
public:
    ~Registry() {
        std::unique_lock lock(mutex);
        closing = true;
        for (const Entry& entry : running) entry.interrupt();
        emptied.wait(lock, [this] { return running.empty(); });
        lock.unlock();
        if (lastFinished.joinable()) lastFinished.join();
    }

    void Start(std::function<void()> body, std::function<void()> interrupt) {
        const std::scoped_lock lock(mutex);
        // A thread started during the closing has missed the destructor's loop, so it is
        // interrupted here.
        if (closing) interrupt();
        std::list<Entry> entry(1);
        entry.front().interrupt = std::move(interrupt);
        // The lock is held until the splice, so a body that returns at once waits in `Finish`
        // until its entry is in `running`. Splicing keeps `place` valid.
        entry.front().thread = std::thread([this, place = entry.begin(), body = std::move(body)] {
            Log::Guard(body);
            Finish(place);
        });
        running.splice(running.end(), entry);
    }

private:
    struct Entry {
        std::thread thread;
        std::function<void()> interrupt;
    };

    /// Each thread joins the one that finished before it, so at most one is ever left to be joined.
    void Finish(std::list<Entry>::iterator place) {
        // Declared before the lock, so that the entry, with whatever `interrupt` owns, is
        // destroyed after the unlocking.
        std::list<Entry> finished;
        std::unique_lock lock(mutex);
        finished.splice(finished.end(), running, place);
        std::thread previous = std::exchange(lastFinished, std::move(place->thread));
        emptied.notify_all();
        lock.unlock();
        if (previous.joinable()) previous.join();
    }

    std::mutex mutex;
    std::condition_variable emptied;
    std::list<Entry> running;
    std::thread lastFinished;
    bool closing = false;
};

}  // namespace

void Start(std::function<void()> body, std::function<void()> interrupt) {
    static Registry registry;
    registry.Start(std::move(body), std::move(interrupt));
}

}  // namespace Vorn::Networking::IoThreads
