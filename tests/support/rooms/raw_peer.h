#pragma once

#include <list>
#include <mutex>
#include <thread>

#include "vorn/networking/transports/connection_definition.h"
#include "vorn/networking/transports/io/socket.h"
#include "vorn/rooms/protocol/messages.h"

namespace Vorn::Testing {

/// The frame of a message with this address and payload.
std::string Frame(Messaging::NetworkId objectId, Messaging::ComponentId componentId, std::string_view payload);

/// The frame of a request to a room server.
std::string Frame(const Rooms::Messages::Message& request);

/// A peer that says whatever a test wants it to, on a bare socket, and reads only when asked to.
class RawPeer {
public:
    struct Answer {
        Messaging::NetworkId addressee;
        Rooms::Messages::Message message;
    };

    explicit RawPeer(const Networking::ConnectionDefinition& server);
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    ~RawPeer();

    void Write(std::string_view bytes);
    void Request(const Rooms::Messages::Message& request) { Write(Frame(request)); }

    /// Asks to join a room under `record`.
    void Join(const Rooms::IRoom& room);

    /// Takes the oldest answer of `type` that has come, if any. From the first call on, it reads all that comes.
    std::optional<Answer> Take(std::string_view type);

    /// A fresh identity, for the test to change.
    Rooms::Messages::PeerInfo record;

private:
    void ReadAnswers();

    Networking::Interrupter giveUp;
    Networking::Socket socket;
    std::mutex mutex;
    std::list<Answer> answers;
    std::thread reader;
};

}  // namespace Vorn::Testing
