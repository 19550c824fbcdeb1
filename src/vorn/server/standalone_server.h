#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vorn/networking/transports/connection_definition.h"
#include "vorn/server/room_service.h"

namespace Vorn::Server {

struct ServerOptions {
    /// Where to listen, each as "HOST:PORT", with an IPv6 host in brackets. Port 0 lets the system pick one.
    std::vector<std::string> tcp;
    std::vector<std::string> webSocket;

    std::string iceServers;  ///< The "ice-servers" property of each new room. It holds passwords and is never logged.
    /// A member that sends nothing for this long is taken out of its room; a connection in no room that sends no
    /// message for this long is closed. A client pings every second.
    std::chrono::milliseconds silenceLimit = std::chrono::seconds(30);

    /// How old what a reader has not read may grow, and how long it may read nothing while bytes wait for it, before
    /// it is dropped: a client shows its server as lost after 5 s without an answer.
    std::chrono::milliseconds slowReaderLimit = std::chrono::seconds(4);

    /// How long a message that has begun to come may go without more of it before its connection is dropped.
    std::chrono::milliseconds stalledMessageLimit = std::chrono::seconds(10);

    /// How long after it was accepted a connection is closed if it has not finished its WebSocket handshake, or has not
    /// sent a whole message: whoever holds descriptors without a word would keep newcomers out.
    std::chrono::milliseconds handshakeLimit = std::chrono::seconds(10);
    std::chrono::milliseconds firstMessageLimit = std::chrono::seconds(30);

    /// Connections at once from one source address (an IPv6 one by its /64 prefix); 0 for a sixteenth of the
    /// descriptors that the process may open, and at least 64.
    std::size_t connectionsPerSource = 0;

    Budgets budgets;
};

/// The room server: one event loop for all peers, on a thread of its own from construction to destruction. Peers share
/// rooms whichever way they connect. It needs no world.
class StandaloneServer {
public:
    /// Throws an error that names the address if it cannot listen there.
    explicit StandaloneServer(const ServerOptions& options);
    ~StandaloneServer();

    /// How a client reaches each listener: the TCP ones first, each kind in the order given.
    const std::vector<Networking::ConnectionDefinition>& Addresses() const;

private:
    class Loop;

    std::unique_ptr<Loop> loop;
};

}  // namespace Vorn::Server
