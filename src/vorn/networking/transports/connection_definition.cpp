/*
 * Builds the log name from the fields that the type uses; UDP gives its send-to pair first and
 * then its listen pair.
 */
#include "vorn/networking/transports/connection_definition.h"

#include <fmt/core.h>

#include "vorn/networking/transports/connections.h"

namespace Vorn::Networking {

std::string ConnectionDefinition::ToString() const {
    // Throws for an unknown type, so the default case below serves just tcp_client and websocket.
    const std::string_view protocol = Connections::Protocol(type);
    switch (type) {
        case ConnectionType::tcp_server: return fmt::format("{}://{}:{}", protocol, listen_on_ip, listen_on_port);
        case ConnectionType::udp:
            return fmt::format("{}://{}:{}:{}:{}", protocol, send_to_ip, send_to_port, listen_on_ip, listen_on_port);
        default: return fmt::format("{}://{}:{}", protocol, send_to_ip, send_to_port);
    }
}

}  // namespace Vorn::Networking
