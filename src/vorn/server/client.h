#pragma once

#include <chrono>

#include "vorn/rooms/protocol/rules.h"

namespace Vorn::Server {

struct Room;

/// One connection, as the room rules see it.
class Client {
public:
    /// `source` is the address that it connects from, without its port.
    explicit Client(std::string name, std::string source = {}) : name(std::move(name)), source(std::move(source)) {}
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    virtual ~Client() = default;

    /// For the log: where it connects from.
    const std::string& Name() const { return name; }

    /// Queues whole frames. Like `Drop`, it never calls back into the rules.
    virtual void Deliver(ByteView frames) = 0;

    /// Ends the connection and logs why. The rules hear of it later, through `RoomService::Disconnect`.
    virtual void Drop(std::string_view reason) = 0;
    virtual bool IsOpen() const = 0;

    /// Whether a whole message has come from it.
    bool HasSpoken() const { return spoken; }

private:
    friend class RoomService;

    void SetPeer(Rooms::Messages::PeerInfo record) {
        Rooms::Keep(speaker, std::move(record));
        peerSize = ToJson(speaker.peer).size();
    }

    std::string name;
    std::string source;
    Bytes unfinishedFrame;
    Rooms::Speaker speaker;
    std::size_t peerSize = 0;  ///< Of its record, as JSON.
    Room* room = nullptr;
    bool heardSinceSweep = false;
    bool spoken = false;
    std::chrono::steady_clock::time_point lastHeard;
    std::chrono::steady_clock::time_point refusalsSince;
    int recentRefusals = 0;  ///< Since `refusalsSince`.
};

}  // namespace Vorn::Server
