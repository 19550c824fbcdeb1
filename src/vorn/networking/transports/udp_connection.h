#pragma once

#include <memory>
#include <stdexcept>

#include "vorn/networking/routing/network_connection.h"
#include "vorn/networking/transports/connection_definition.h"

namespace Vorn::Networking {

/// A datagram is not exactly one frame.
class IncompleteMessageException : public std::runtime_error {
public:
    IncompleteMessageException();
};

/// Messages over UDP, one a datagram, between two ends that each name the other. Nothing is ordered, acknowledged or
/// repeated. A bad datagram, or a message too long for one, is logged and costs nothing else.
class UDPConnection final : public INetworkConnection {
public:
    static constexpr std::size_t UDP_MAX_DATAGRAM_SIZE = 65535;
    static constexpr std::size_t HEADERSIZE = 4;

    /// The definition is read on the connection's own thread, which logs what is wrong with it.
    explicit UDPConnection(const ConnectionDefinition& definition);
    UDPConnection(const UDPConnection&) = delete;
    UDPConnection& operator=(const UDPConnection&) = delete;
    ~UDPConnection() override;

    MessageHandle Receive() override;
    void Send(MessageHandle message) override;
    void Dispose() override;
    bool HasEnded() const override;

private:
    class Link;

    std::shared_ptr<Link> link;  ///< Shared with the threads, which may outlast this by a moment.
};

}  // namespace Vorn::Networking
