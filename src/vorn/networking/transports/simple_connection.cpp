/*
 * Resolves `def` at the first frame, so it must be set by then, and shares the one result between
 * the routers found.
 */
#include "vorn/networking/transports/simple_connection.h"

#include "vorn/networking/routing/network_scene.h"
#include "vorn/networking/transports/connections.h"

namespace Vorn::Networking {

void SimpleConnection::OnFirstFrame() {
    connection = Connections::Resolve(def);
    for (auto* router : Object().FindAllInSubtree<Messaging::NetworkScene>()) router->AddConnection(connection);
}

}  // namespace Vorn::Networking
