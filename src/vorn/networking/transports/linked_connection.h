#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "vorn/networking/routing/network_connection.h"
#include "vorn/networking/transports/io/inbox.h"
#include "vorn/networking/transports/io/outbox.h"

namespace Vorn::Networking {

/// What a transport's threads share with the connection that its user holds: the messages on their way out and in,
/// and whether it has ended. Each transport derives its own link, which does the work, and its connection from
/// `LinkedConnection`, which only hands the calls on.
class TransportLink {
public:
    /// A link with a name logs under it when the connection is created and when it is disposed; one without, neither.
    explicit TransportLink(std::string name = {}) : name(std::move(name)) {}

    TransportLink(const TransportLink&) = delete;
    TransportLink& operator=(const TransportLink&) = delete;
    virtual ~TransportLink() = default;

    /// The body of the link's thread, which the connection starts as it is made.
    virtual void Run() = 0;

    /// Ends the link's work without waiting for it. The first `Dispose` calls it.
    virtual void Stop() = 0;

    /// Called while `Run` still runs as the process ends in order; the default is `Stop`.
    virtual void Interrupt() { Stop(); }

    /// From any thread. The default queues the message for the sending thread.
    virtual void Send(MessageHandle message) { outbox.Push(std::move(message)); }

    /// Only the first call acts.
    void Dispose();

    const std::string name;
    Outbox outbox;
    Inbox received;
    std::atomic<bool> ended = false;
    std::atomic<bool> disposed = false;
};

/// A connection as its user holds it: a handle on a link that the transport's threads share, and may keep for a
/// moment after the handle has gone. Destroying it disposes of the link.
class LinkedConnection : public INetworkConnection {
public:
    LinkedConnection(const LinkedConnection&) = delete;
    LinkedConnection& operator=(const LinkedConnection&) = delete;
    ~LinkedConnection() override;

    MessageHandle Receive() final;
    void Send(MessageHandle message) final;
    void Dispose() final;
    bool HasEnded() const final;

protected:
    /// Starts the link's thread.
    explicit LinkedConnection(std::shared_ptr<TransportLink> link);

    /// The transport's own kind of link.
    template <class Link>
    Link& LinkAs() const {
        return static_cast<Link&>(*link);
    }

private:
    const std::shared_ptr<TransportLink> link;
};

}  // namespace Vorn::Networking
