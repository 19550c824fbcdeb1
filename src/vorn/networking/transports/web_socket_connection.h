#pragma once

#include <memory>

#include "vorn/networking/transports/connection_definition.h"
#include "vorn/networking/transports/linked_connection.h"

namespace Vorn::Networking {

/// Messages over a WebSocket, as its client. Each frame goes as one binary message of two fragments: the length, then
/// the bytes.
///
/// It connects once, on a thread of its own, and logs it if that fails. Messages sent before it is open wait for that.
/// Receiving and sending end apart, each logging the failure that ends it: after a length it refuses, it sends on;
/// after the server's close, or a fault of the stream, the next message sent is refused with one line, and what
/// follows is let go.
///
/// `Send` throws after `Dispose`. At disposal, what is still queued is sent ahead of the closing handshake, for which
/// the server has two seconds.
class WebSocketConnection final : public LinkedConnection {
public:
    explicit WebSocketConnection(const ConnectionDefinition& definition);

private:
    class Link;
};

}  // namespace Vorn::Networking
