#pragma once

#include <atomic>
#include <mutex>

#include "vorn/engine/core/system/descriptor.h"
#include "vorn/networking/messages/reference_counted_message.h"
#include "vorn/networking/structures/lock_free_queue.h"
#include "vorn/networking/transports/io/socket.h"

namespace Vorn::Networking {

/// The messages that a transport has read and its user has not taken yet, bounded in bytes. Once it holds
/// `MostBytes`, the transport reads no more from its socket until the user has taken half: the bytes wait in the
/// kernel's buffers and then the sender's, so that a peer sent more than it handles meets the flow control of its
/// stream, and whoever floods it is slowed, rather than the peer's memory growing without bound.
///
/// One thread puts, any thread takes.
class Inbox {
public:
    /// What the messages waiting may take, each counted as its length and `CostOfAMessage`: the memory of its buffer
    /// and its place in the queue, so that a flood of tiny messages is bounded as well as one of long ones.
    static constexpr std::size_t MostBytes = 4 << 20;
    static constexpr std::size_t CostOfAMessage = 128;

    void Put(MessageHandle message);

    /// The oldest message, or none.
    MessageHandle Take();

    /// Whether the transport must wait before it reads again.
    bool IsFull() const { return bytes.load(std::memory_order_relaxed) >= MostBytes; }

    /// For a receiving thread: waits while it `IsFull`. Throws `Interrupted`.
    void AwaitRoom(const Interrupter& interrupter);

    /// For a receiving task that waits on an event loop, while it `IsFull`: call `ExpectRoom`, wait until `RoomSignal`
    /// is readable, which it is once the user has taken half (or at once if the user has already), then call
    /// `TakeRoom`.
    void ExpectRoom();
    const Descriptor& RoomSignal() const { return room; }
    void TakeRoom();

    /// Gives back the descriptor of `RoomSignal`, once the transport reads no more: a router keeps its ended
    /// connections. Messages that wait can still be taken.
    void Close();

private:
    static std::size_t CostOf(const MessageHandle& message) { return message->length + CostOfAMessage; }
    void SignalRoom();

    LockFreeQueue<MessageHandle> queue;
    std::atomic<std::size_t> bytes = 0;
    std::atomic<bool> awaited = false;  ///< Whether the receiving thread waits for room.
    std::mutex signalMutex;             ///< Between the user's signal and the closing.
    Descriptor room;                    ///< Made the first time that it is full.
};

}  // namespace Vorn::Networking
