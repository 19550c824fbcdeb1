#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "vorn/networking/messages/reference_counted_message.h"

namespace Vorn::Networking {

/// The messages on their way from any thread to the one that writes them.
class Outbox {
public:
    /// A closed outbox drops the message. Tells whether it is the only one waiting, so that the writer may be asleep.
    bool Push(MessageHandle message);

    /// Replaces `batch` with everything that is waiting, oldest first. False once the outbox is closed and empty.
    bool Take(std::vector<MessageHandle>& batch);

    /// As `Take`, but first waits for a message or for the closing.
    bool WaitAndTake(std::vector<MessageHandle>& batch);

    /// Accepts no more messages. Those that are waiting can still be taken.
    void Close();

    /// Closes, and drops those that are waiting.
    void Abandon();

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<MessageHandle> waiting;
    bool closed = false;
};

}  // namespace Vorn::Networking
