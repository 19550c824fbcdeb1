#pragma once

#include <memory>

#include "vorn/networking/routing/network_connection.h"
#include "vorn/networking/transports/connection_definition.h"

namespace Vorn::Networking::Connections {

/// "tcp", "tcps", "udp" or "ws". Throws for an unknown type.
std::string_view Protocol(ConnectionType type);

/// Opens the transport that `definition` describes. Throws for an unknown type, and for a TCP address or port that
/// cannot be read; whatever goes wrong later is logged.
std::shared_ptr<INetworkConnection> Resolve(const ConnectionDefinition& definition);

}  // namespace Vorn::Networking::Connections
