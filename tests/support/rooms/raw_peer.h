#pragma once

#include "vorn/networking/transports/connection_definition.h"
#include "vorn/networking/transports/io/socket.h"
#include "vorn/rooms/protocol/messages.h"

namespace Vorn::Testing {

/// The frame of a message with this address and payload.
std::string Frame(Messaging::NetworkId objectId, Messaging::ComponentId componentId, std::string_view payload);

/// The frame of a request to a room server.
std::string Frame(const Rooms::Messages::Message& request);

/// A peer that says whatever a test wants it to, on a bare socket, and reads nothing.
class RawPeer {
public:
    explicit RawPeer(const Networking::ConnectionDefinition& server);

    void Write(std::string_view bytes);
    void Request(const Rooms::Messages::Message& request) { Write(Frame(request)); }

    /// Asks to join a room under `record`.
    void Join(const Rooms::IRoom& room);

    /// A fresh identity, for the test to change.
    Rooms::Messages::PeerInfo record;

private:
    Networking::Interrupter never;
    Networking::Socket socket;
};

}  // namespace Vorn::Testing
