#pragma once

#include <memory>
#include <stdexcept>

#include "vorn/networking/transports/connection_definition.h"
#include "vorn/networking/transports/linked_connection.h"

namespace Vorn::Networking {

/// A datagram is not exactly one frame.
class IncompleteMessageException : public std::runtime_error {
public:
    IncompleteMessageException();
};

/// Messages over UDP, one a datagram, between two ends that each name the other. Nothing is ordered, acknowledged or
/// repeated. A bad datagram, or a message too long for one, is logged and costs nothing else.
class UDPConnection final : public LinkedConnection {
public:
    static constexpr std::size_t UDP_MAX_DATAGRAM_SIZE = 65535;
    static constexpr std::size_t HEADERSIZE = 4;

    /// The definition is read on the connection's own thread, which logs what is wrong with it.
    explicit UDPConnection(const ConnectionDefinition& definition);

private:
    class Link;
};

}  // namespace Vorn::Networking
