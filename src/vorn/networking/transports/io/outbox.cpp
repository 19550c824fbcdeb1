/*
 * Hands messages to the writer in batches: `Push` appends under the mutex, and a take swaps the
 * whole vector out, so that the writer works on its batch without the lock.
 */
#include "vorn/networking/transports/io/outbox.h"

namespace Vorn::Networking {

bool Outbox::Push(MessageHandle message) {
    std::unique_lock lock(mutex);
    if (closed || !message) return false;
    waiting.push_back(std::move(message));
    // A take empties `waiting`, so of three pushes in a row only the first has to wake the writer.
    if (waiting.size() > 1) return false;
    lock.unlock();
    changed.notify_one();
    return true;
}

bool Outbox::Take(std::vector<MessageHandle>& batch) {
    batch.clear();
    const std::scoped_lock lock(mutex);
    batch.swap(waiting);  // The two vectors take turns, and keep their capacity.
    return !closed || !batch.empty();
}

bool Outbox::WaitAndTake(std::vector<MessageHandle>& batch) {
    batch.clear();
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return closed || !waiting.empty(); });
    batch.swap(waiting);
    return !batch.empty();
}

void Outbox::Close() {
    const std::scoped_lock lock(mutex);
    closed = true;
    changed.notify_one();
}

void Outbox::Abandon() {
    Close();
    // `Close` has let go of the mutex, which `Take` locks again. The messages are released after
    // that, outside the lock.
    std::vector<MessageHandle> dropped;
    Take(dropped);
}

}  // namespace Vorn::Networking
