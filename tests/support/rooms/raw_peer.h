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
    template <class Record>
    struct Answer {
        Messaging::NetworkId addressee;
        Record args;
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
    template <class Record>
    std::optional<Answer<Record>> Take(Rooms::Messages::Type<Record> type) {
        std::optional<Heard> heard = TakeNamed(type.name);
        if (!heard) return std::nullopt;
        return Answer<Record>{heard->addressee, heard->message.As(type).value()};
    }

    /// A fresh identity, for the test to change.
    Rooms::Messages::PeerInfo record;

private:
    struct Heard {
        Messaging::NetworkId addressee;
        Rooms::Messages::Message message;
    };

    std::optional<Heard> TakeNamed(std::string_view type);
    void ReadAnswers();

    Networking::Interrupter giveUp;
    Networking::Socket socket;
    std::mutex mutex;
    std::list<Heard> answers;
    std::thread reader;
};

}  // namespace Vorn::Testing
