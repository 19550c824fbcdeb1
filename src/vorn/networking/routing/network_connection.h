#pragma once

#include "vorn/networking/messages/reference_counted_message.h"

namespace Vorn::Networking {

/// A way to other peers, as a router sees it. No call ever blocks.
class INetworkConnection {
public:
    virtual ~INetworkConnection() = default;

    /// The oldest message not yet taken, or nothing.
    virtual MessageHandle Receive() = 0;

    /// Queues a message. A connection that has ended drops it.
    virtual void Send(MessageHandle message) = 0;

    /// Ends the connection without waiting for it; destroying it does the same. What was received can still be taken.
    virtual void Dispose() = 0;

    /// True once nothing more will arrive.
    virtual bool HasEnded() const { return false; }
};

}  // namespace Vorn::Networking
