/*
 * Keeps a byte count beside a queue, and lets the reading thread sleep on an event descriptor
 * while the count is too high. `Put` raises the count and `Take` lowers it. The `Take` that brings
 * it under half clears `awaited` and writes the event, so one wait gets one signal.
 */
#include "vorn/networking/transports/io/inbox.h"

#include <cstdint>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Vorn::Networking {

void Inbox::Put(MessageHandle message) {
    // Counted before it is queued, or a `Take` on another thread could subtract first and wrap the
    // unsigned count.
    bytes += CostOf(message);
    queue.Enqueue(std::move(message));
}

MessageHandle Inbox::Take() {
    std::optional<MessageHandle> message = queue.Dequeue();
    if (!message) return {};
    const std::size_t left = bytes -= CostOf(*message);
    if (left < MostBytes / 2 && awaited.exchange(false)) SignalRoom();
    return std::move(*message);
}

void Inbox::ExpectRoom() {
    if (room.Number() < 0) {
        const std::scoped_lock lock(signalMutex);
        room = Descriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK), "Cannot make an event");
    }
    awaited = true;
    // The user may have taken half between the test of `IsFull` and now, and then it signals nobody.
    if (bytes < MostBytes / 2 && awaited.exchange(false)) SignalRoom();
}

void Inbox::AwaitRoom(const Interrupter& interrupter) {
    while (IsFull()) {
        ExpectRoom();
        interrupter.Await(room, POLLIN);
        TakeRoom();
    }
}

void Inbox::TakeRoom() {
    std::uint64_t count = 0;
    // A successful read resets the event, so that the next wait does not end at once. Without a
    // signal the read returns immediately, as the descriptor does not block.
    [[maybe_unused]] const auto taken = read(room.Number(), &count, sizeof count);
}

void Inbox::Close() {
    const std::scoped_lock lock(signalMutex);
    awaited = false;
    room = Descriptor();
}

void Inbox::SignalRoom() {
    const std::scoped_lock lock(signalMutex);
    if (room.Number() < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(room.Number(), &one, sizeof one);
}

}  // namespace Vorn::Networking
