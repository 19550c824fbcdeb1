/*
 * Wraps each connection in an action on a shared queue, so that the callback runs where the owner
 * drains the queue.
 */
#include "vorn/networking/transports/accepted_connections.h"

namespace Vorn::Networking {
namespace {

void Post(ActionQueue<const AcceptedConnections::Arrive&>& actions, std::shared_ptr<INetworkConnection> connection) {
    actions.Post([connection = std::move(connection)](const AcceptedConnections::Arrive& arrive) mutable {
        arrive(std::move(connection));
    });
}

}  // namespace

void AcceptedConnections::ListenTo(INetworkConnectionServer& server) {
    // Captures the queue rather than this object, so a listener's thread may still post after this
    // object is gone.
    server.SetOnConnection([actions = actions](auto connection) { Post(*actions, std::move(connection)); });
}

void AcceptedConnections::Add(std::shared_ptr<INetworkConnection> connection) const {
    Post(*actions, std::move(connection));
}

}  // namespace Vorn::Networking
