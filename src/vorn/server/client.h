#pragma once

#include <chrono>

#include "vorn/rooms/protocol/rules.h"

namespace Vorn::Server {

struct Room;

/// One connection, as the room rules see it.
class Client {
public:
    /// `source` is what the address that it connects from counts as (`SourceKey`).
    explicit Client(std::string name, std::string source = {}) : name(std::move(name)), source(std::move(source)) {}
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    virtual ~Client() = default;

    /// For the log: where it connects from.
    const std::string& Name() const { return name; }

    /// The source whose share it takes: its address, or an IPv6 address's /64 prefix.
    const std::string& Source() const { return source; }

    /// Queues whole frames: on the account of the sender whose bytes the rules are taking, if any. Like `Drop`, it
    /// never calls back into the rules.
    virtual void Deliver(ByteView frames) = 0;

    /// Ends the connection and logs why. The rules hear of it later, through `RoomService::Disconnect`.
    virtual void Drop(std::string_view reason) = 0;
    virtual bool IsOpen() const = 0;

    /// How many whole messages have come from it. A frame too short for an address, the empty one among them, is none.
    std::uint64_t MessageCount() const { return messages; }
    bool HasSpoken() const { return messages > 0; }

private:
    friend class RoomService;

    void SetPeer(Rooms::Messages::PeerInfo record) {
        Rooms::Keep(state, std::move(record));
        peerSize = ToJson(state.peer).size();
    }

    std::string name;
    std::string source;
    Bytes unfinishedFrame;     ///< Its capacity is what counts against the budget of unfinished messages.
    Rooms::ClientState state;  ///< What the room rules know of it.
    std::size_t peerSize = 0;  ///< Of its record, as JSON.
    Room* room = nullptr;
    std::uint64_t messages = 0;
    std::chrono::steady_clock::time_point refusalsSince;
    int recentRefusals = 0;  ///< Since `refusalsSince`.
};

}  // namespace Vorn::Server
