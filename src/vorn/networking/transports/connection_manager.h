#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/networking/structures/lock_free_queue.h"
#include "vorn/networking/transports/connection_definition.h"
#include "vorn/networking/transports/tcp_server.h"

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
    using Arrivals = LockFreeQueue<std::shared_ptr<INetworkConnection>>;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override { servers.clear(); }

    void Listen(ConnectionDefinition& definition);
    void PassOn(std::shared_ptr<INetworkConnection> connection);

    std::vector<Server> servers;
    std::shared_ptr<Arrivals> arrivals = std::make_shared<Arrivals>();
};

}  // namespace Vorn::Networking
