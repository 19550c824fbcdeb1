#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/networking/transports/accepted_connections.h"
#include "vorn/networking/transports/connection_definition.h"

namespace Vorn::Networking {

/// Listens for TCP peers from its first frame on, and gives their connections, one a frame, to the router on its own
/// object. Without a router there they are closed.
class ConnectionManager final : public Component {
public:
    /// Only those of type `tcp_server` are opened, and each is rewritten with the address and port it was bound to.
    std::vector<ConnectionDefinition> connections;

    /// The definitions of the open listeners.
    std::vector<ConnectionDefinition> PublicUris() const;

    /// Connects to another manager's listener, given one of its `PublicUris`. Any other type is ignored.
    void Connect(const ConnectionDefinition& remote);

private:
    struct Server {
        std::unique_ptr<INetworkConnectionServer> server;
        ConnectionDefinition definition;
    };

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override { servers.clear(); }

    void Listen(ConnectionDefinition& definition);
    void PassOn(std::shared_ptr<INetworkConnection> connection);

    std::vector<Server> servers;
    AcceptedConnections arrivals{[this](auto connection) { PassOn(std::move(connection)); }};
};

}  // namespace Vorn::Networking
