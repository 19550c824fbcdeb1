/*
 * Maps a connection type to its protocol name and to the class of its transport. The switches have
 * no default case, so a value outside the enum, such as one cast from a stored number, falls
 * through to the throw at the end.
 */
#include "vorn/networking/transports/connections.h"

#include <fmt/core.h>

#include "vorn/networking/transports/tcp_connection.h"
#include "vorn/networking/transports/udp_connection.h"
#include "vorn/networking/transports/web_socket_connection.h"

namespace Vorn::Networking::Connections {
namespace {

std::logic_error NotImplemented(ConnectionType type) {
    return std::logic_error(fmt::format("Connection type {} is not implemented.", static_cast<int>(type)));
}

}  // namespace

std::string_view Protocol(ConnectionType type) {
    switch (type) {
        case ConnectionType::tcp_client: return "tcp";
        case ConnectionType::tcp_server: return "tcps";
        case ConnectionType::udp: return "udp";
        case ConnectionType::websocket: return "ws";
    }
    throw NotImplemented(type);
}

std::shared_ptr<INetworkConnection> Resolve(const ConnectionDefinition& definition) {
    switch (definition.type) {
        case ConnectionType::tcp_client:
        // Both TCP types give a single TCPConnection; ConnectionManager opens its listeners
        // through TCPServer instead.
        case ConnectionType::tcp_server: return std::make_shared<TCPConnection>(definition);
        case ConnectionType::udp: return std::make_shared<UDPConnection>(definition);
        case ConnectionType::websocket: return std::make_shared<WebSocketConnection>(definition);
    }
    throw NotImplemented(definition.type);
}

}  // namespace Vorn::Networking::Connections
