#pragma once

// The room rules that every room server applies, whatever it keeps and however it is reached. A server holds a
// `ClientState` for each connection and asks these functions about it, passing the members of the sender's room as any
// range together with the projection from a member to its `ClientState`:
//
//     switch (RouteOf(message, MembersOf(sender), &Client::state)) {
//     case Route::ToServer: HandleRequest(sender, message); break;
//     case Route::ToRoom: Relay(sender, message); break;
//     case Route::PassingForServer: LogRefusal(sender, PassingForServerRefusal); break;
//     case Route::Unaddressed: break;
//     }

#include <algorithm>
#include <bit>
#include <functional>
#include <ranges>

#include "vorn/networking/messages/scene_graph_message.h"
#include "vorn/rooms/protocol/messages.h"

namespace Vorn::Rooms {

/// What a room server knows of one connection.
struct ClientState {
    /// The record that it last gave as its own, in a join that was admitted or a peer update. Its answers go to the
    /// record's network id. Until it gives one, the record is empty and its network id is that of its last "Ping", so
    /// that a connection can look for rooms before it joins one.
    Messages::PeerInfo peer;
    bool hasRecord = false;

    /// How many of its requests and messages have been refused.
    std::uint64_t refusals = 0;
};

/// Takes `record` as the client's own.
inline void Keep(ClientState& client, Messages::PeerInfo record) {
    client.peer = std::move(record);
    client.hasRecord = true;
}

/// What becomes of a message that a connection sends to its server.
enum class Route {
    Unaddressed,       ///< Shorter than its address: dropped.
    ToServer,          ///< A request.
    PassingForServer,  ///< To the component of a member's id that hears the server: refused, and logged.
    ToRoom,            ///< Relayed unchanged to the other members of the sender's room, if it is in one.
};

/// Classifies `message`, its address and payload, from a connection whose room has `members` (none if it is in no room,
/// since such a sender is relayed to nobody). Always inlined, since the server asks it of every message it relays.
template <std::ranges::input_range Members, class Projection>
[[gnu::always_inline]] inline Route RouteOf(ByteView message, const Members& members, Projection stateOf) {
    if (message.size() < Messaging::ReferenceCountedSceneGraphMessage::HeaderSize) return Route::Unaddressed;
    const Messaging::NetworkId objectId(message, 0);
    if (objectId == Messages::RoomServerObjectId) return Route::ToServer;
    if (ReadNumber<Messaging::ComponentId>(message, Messaging::NetworkId::Size) != Messages::RoomServerComponentId) {
        return Route::ToRoom;
    }
    const auto hearsServerAt = [objectId](const ClientState& member) { return member.peer.networkId == objectId; };
    return std::ranges::any_of(members, hearsServerAt, stateOf) ? Route::PassingForServer : Route::ToRoom;
}

/// What keeps a peer record out of a room.
enum class Clash {
    None,
    Uuid,       ///< Another member has its uuid.
    NetworkId,  ///< Another member has its network id, so that answers and messages for one would reach both.
    Itself,     ///< The joiner is a member already, under another uuid or network id.
};

/// Whether `record` may join a room of `members`; `joiner`, who may be among them already, is not compared with itself.
/// A member may join its own room again only as itself, since it stands for no one else. A join that clashes is
/// rejected and changes nothing; the rejection goes to the network id that the join names, so that it reaches a joiner
/// who has given no record yet.
template <std::ranges::input_range Members, class Projection>
Clash ClashOf(const Messages::PeerInfo& record, const ClientState& joiner, const Members& members, Projection stateOf) {
    const auto isJoiner = [&](const ClientState& member) { return &member == &joiner; };
    const auto another = [&](auto clashes) {
        return std::ranges::any_of(
            members, [&](const ClientState& member) { return !isJoiner(member) && clashes(member.peer); }, stateOf);
    };
    if (another([&](const Messages::PeerInfo& other) { return other.uuid == record.uuid; })) return Clash::Uuid;
    if (another([&](const Messages::PeerInfo& other) { return record.BorrowsIdOf(other); })) return Clash::NetworkId;
    if (std::ranges::any_of(members, isJoiner, stateOf) && !record.IsSamePeer(joiner.peer)) return Clash::Itself;
    return Clash::None;
}

/// The reason that a rejected join is given, and that the log names.
constexpr std::string_view ReasonOf(Clash clash) {
    switch (clash) {
        case Clash::Uuid: return "A peer with that uuid is already in the room.";
        case Clash::NetworkId: return "A peer with that network id is already in the room.";
        default: return "A member can join its own room again only under its own uuid and network id.";
    }
}

/// Whether a member of a room may claim `record` as its own: it stands only for itself, so it keeps its uuid and
/// network id for as long as it stays. Outside a room a connection may give any record.
inline bool MayClaim(const ClientState& member, const Messages::PeerInfo& record) {
    return record.IsSamePeer(member.peer);
}

/// Whether a join of one's own room brings a record that the other members have not seen, and that they are sent.
inline bool ChangesRecord(const ClientState& member, const Messages::PeerInfo& record) {
    return MayClaim(member, record) && record != member.peer;
}

/// Whether `record` may describe `room`, the sender's: a client can send its old room's record right behind a join of
/// another, so a record of another room is ignored, without offence.
inline bool Describes(const Messages::RoomInfo& record, const Messages::RoomInfo& room) {
    return record.uuid == room.uuid;
}

/// What a "Ping" is answered: the server's session id, sent to the id that the ping names. That id becomes the
/// address of the client's other answers only while it has given no record.
inline Messages::PingResponse AnswerPing(ClientState& client, const Messages::PingRequest& ping,
                                         std::string_view sessionId) {
    if (!client.hasRecord) client.peer.networkId = ping.id;
    return {std::string(sessionId)};
}

/// The "SetRoom" that a member of `room` is sent: the room and the record of every member, itself included.
template <std::ranges::input_range Members, class Projection>
Messages::SetRoom RoomState(const Messages::RoomInfo& room, const Members& members, Projection stateOf) {
    Messages::SetRoom state{room};
    for (const auto& member : members) state.peers.push_back(std::invoke(stateOf, member).peer);
    return state;
}

/// How many refusals of one connection are logged one by one. After them only the count is logged, ever more seldom:
/// at each power of two.
inline constexpr std::uint64_t RefusalsLoggedEach = 8;

/// Counts a refusal of `client`, and tells whether it is to be logged.
inline bool CountRefusal(ClientState& client) {
    const std::uint64_t count = ++client.refusals;
    return count <= RefusalsLoggedEach || std::has_single_bit(count);
}

/// What each refusal that both servers log says, after "refused".
inline constexpr std::string_view PassingForServerRefusal = "a message that would pass for the server's";
inline constexpr std::string_view NotItsOwnRefusal = "a record that is not its own";

}  // namespace Vorn::Rooms
