#pragma once

#include <functional>
#include <memory>

#include "vorn/networking/transports/connection_definition.h"
#include "vorn/networking/transports/ip_endpoint.h"
#include "vorn/networking/transports/linked_connection.h"

namespace Vorn::Networking {

class Socket;

/// Messages over one TCP stream, served by threads of its own: one connects and receives, one sends, and a monitor
/// closes up after both. Whatever ends one direction ends the connection, and nothing reconnects.
///
/// It is live from construction. Messages sent before the peer is there wait for it. At disposal, what is still queued
/// is written if the socket takes it without a wait.
class TCPConnection final : public LinkedConnection {
public:
    /// A `tcp_client` definition gives a client end, which keeps trying while the remote refuses; a `tcp_server`
    /// definition a server end, which accepts exactly one peer. Throws for any other type, or a bad address or port.
    explicit TCPConnection(const ConnectionDefinition& definition);

    /// A client end.
    explicit TCPConnection(const IpEndpoint& remote);

    explicit TCPConnection(Socket accepted);

    /// The local end point of a server end; else the remote one.
    const IpEndpoint& Endpoint() const;
    bool ServerEnd() const;

    /// From now on received messages go to `callback`, on the receive thread, and not to `Receive`.
    void SetOnMessageReceived(std::function<void(MessageHandle)> callback);

    /// `callback` is called on the monitor thread if the connection closes after this.
    void SetOnConnectionClosed(std::function<void()> callback);

private:
    class Link;

    explicit TCPConnection(const std::shared_ptr<Link>& link);
};

}  // namespace Vorn::Networking
