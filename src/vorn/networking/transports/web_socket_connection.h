#pragma once

#include <memory>

#include "vorn/networking/routing/network_connection.h"
#include "vorn/networking/transports/connection_definition.h"

namespace Vorn::Networking {

/// Messages over a WebSocket, as its client. Each frame goes as one binary message of two fragments: the length, then
/// the bytes.
///
/// It connects once, on a thread of its own, and logs it if that fails. Messages sent before it is open wait for that.
/// Receiving and sending end apart, each logging the failure that ends it: after a length it refuses, it sends on;
/// after the server's close, or a fault of the stream, the next message sent is refused with one line, and what
/// follows is let go.
class WebSocketConnection final : public INetworkConnection {
public:
    explicit WebSocketConnection(const ConnectionDefinition& definition);
    WebSocketConnection(const WebSocketConnection&) = delete;
    WebSocketConnection& operator=(const WebSocketConnection&) = delete;
    ~WebSocketConnection() override;

    MessageHandle Receive() override;

    /// Throws after `Dispose`.
    void Send(MessageHandle message) override;

    /// What is still queued is sent ahead of the closing handshake, for which the server has two seconds.
    void Dispose() override;
    bool HasEnded() const override;

private:
    class Link;

    std::shared_ptr<Link> link;  ///< Shared with the thread, which may outlast this.
};

}  // namespace Vorn::Networking
