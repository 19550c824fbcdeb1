#pragma once

#include <cstdint>
#include <string>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Networking {

enum class ConnectionType : std::int32_t { tcp_client = 0, tcp_server = 1, udp = 2, websocket = 3 };

/// Describes a connection. A TCP client and a WebSocket use the send-to fields, a TCP server the listen fields, and
/// UDP all four, with literal IPv4 addresses only. Ports are decimal.
struct ConnectionDefinition {
    std::string listen_on_ip;
    std::string listen_on_port;
    std::string send_to_ip;
    std::string send_to_port;
    ConnectionType type = ConnectionType::tcp_client;

    /// The connection's name in the log, such as "tcp://localhost:7420". Throws for an unknown type.
    std::string ToString() const;
};

}  // namespace Vorn::Networking
