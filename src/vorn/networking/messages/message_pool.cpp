/*
 * Lends out reference-counted messages and reuses them. `Rent` takes an idle message from the bag,
 * or makes one, and lends it an array; the last release gives the array back and lists the message
 * as idle. The bag owns the messages and a rented message owns a share of the bag, which therefore
 * lives until the pool and the last rented message have let go.
 */
#include "vorn/networking/messages/message_pool.h"

#include <atomic>
#include <deque>
#include <limits>
#include <mutex>

namespace Vorn::Networking {

class MessagePool::MessagePoolMessage final : public ReferenceCountedMessage {
public:
    void Lend(std::shared_ptr<Bag> from, PooledBytes array, std::size_t used) {
        home = std::move(from);
        storage = std::move(array);
        bytes = storage.Span();
        start = 0;
        length = used;
        // Zero, since the `MessageHandle` made in `Rent` acquires the first reference.
        referenceCount.store(0, std::memory_order_relaxed);
    }

    void Acquire() override { referenceCount.fetch_add(1, std::memory_order_relaxed); }

    void Release() override {
        // Acquire-release order makes the other holders' writes to the bytes visible here before
        // the array goes back for reuse.
        const int left = referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left < 0) throw std::logic_error("Operation is not valid due to the current state of the object.");
        if (left == 0) Return();
    }

private:
    void Return();

    std::atomic<int> referenceCount = 0;
    PooledBytes storage;
    std::shared_ptr<Bag> home;  ///< Held only while rented, so that an idle bag goes with its pool.
};

struct MessagePool::Bag {
    MessagePoolMessage& Take() {
        const std::scoped_lock lock(mutex);
        if (idle.empty()) return all.emplace_back();
        MessagePoolMessage& message = *idle.back();
        idle.pop_back();
        return message;
    }

    std::mutex mutex;
    // A deque, since `emplace_back` leaves its elements where they are: `idle` and the handles
    // point to them.
    std::deque<MessagePoolMessage> all;
    std::vector<MessagePoolMessage*> idle;
};

void MessagePool::MessagePoolMessage::Return() {
    storage = {};
    bytes = {};
    length = 0;
    const auto bag = std::move(home);  // If the pool is gone, this takes the bag and this message with it.
    // Declared after `bag`, so the mutex is unlocked before the bag can be destroyed. The message
    // is emptied before this point, as another thread may take it once it is in `idle`.
    const std::scoped_lock lock(bag->mutex);
    bag->idle.push_back(this);
}

MessagePool& MessagePool::Shared() {
    static MessagePool& pool = *new MessagePool;  // Never destroyed: transports may rent while the process ends.
    return pool;
}

MessagePool::MessagePool() : bag(std::make_shared<Bag>()) {}

MessageHandle MessagePool::Rent(std::size_t length) {
    if (length > std::numeric_limits<std::int32_t>::max()) throw std::length_error("No message can be that long.");
    // Comes before `Take`, so that a failed allocation does not cost the bag an idle message.
    PooledBytes array(length);
    MessagePoolMessage& message = bag->Take();
    message.Lend(bag, std::move(array), length);
    return MessageHandle(message);
}

MessageHandle MessagePool::Rent(ByteView contents) {
    MessageHandle message = Rent(contents.size());
    std::ranges::copy(contents, message->bytes.begin());
    return message;
}

std::size_t MessagePool::RentedCount() const {
    const std::scoped_lock lock(bag->mutex);
    return bag->all.size() - bag->idle.size();
}

}  // namespace Vorn::Networking
