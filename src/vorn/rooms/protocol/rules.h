#pragma once

// The room rules that every room server applies, whatever it keeps and however it is reached. A server holds a
// `Speaker` for each connection and asks these functions about it, passing the members of the sender's room as any
// range together with the projection from a member to its `Speaker`:
//
//     switch (RouteOf(message, MembersOf(sender), &Client::speaker)) {
//     case Route::ToServer: HandleRequest(sender, message); break;
//     case Route::ToRoom: Relay(sender, message); break;
//     case Route::PassingForServer: LogRefusal(sender, PassingForServerRefusal); break;
//     case Route::Unaddressed: break;
//     }

#include <algorithm>
#include <functional>
#include <ranges>

#include "vorn/networking/messages/scene_graph_message.h"
#include "vorn/rooms/protocol/messages.h"

namespace Vorn::Rooms {

/// What a room server knows of one connection.
struct Speaker {
    /// The record that it last gave as its own; empty, with network id 0/0, until then.
    Messages::PeerInfo peer;

    /// Where its answers go: the id that it last named, in a ping or in a peer record. A join names it even when it is
    /// rejected, so that the rejection reaches the joiner; a peer update that is refused names nothing.
    Messaging::NetworkId answerTo;
};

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
[[gnu::always_inline]] inline Route RouteOf(ByteView message, const Members& members, Projection speakerOf) {
    if (message.size() < Messaging::ReferenceCountedSceneGraphMessage::HeaderSize) return Route::Unaddressed;
    const Messaging::NetworkId objectId(message, 0);
    if (objectId == Messages::RoomServerObjectId) return Route::ToServer;
    if (ReadNumber<Messaging::ComponentId>(message, Messaging::NetworkId::Size) != Messages::RoomServerComponentId) {
        return Route::ToRoom;
    }
    const auto hearsServerAt = [objectId](const Speaker& member) {
        return member.peer.networkId == objectId || member.answerTo == objectId;
    };
    return std::ranges::any_of(members, hearsServerAt, speakerOf) ? Route::PassingForServer : Route::ToRoom;
}

/// What keeps a peer record out of a room.
enum class Clash {
    None,
    Uuid,       ///< Another member has its uuid.
    NetworkId,  ///< Another member has its network id, so that answers and messages for one would reach both.
};

/// Whether `record` may join a room of `members`; `joiner`, who may be among them already, is not compared with itself.
template <std::ranges::input_range Members, class Projection>
Clash ClashOf(const Messages::PeerInfo& record, const Speaker& joiner, const Members& members, Projection speakerOf) {
    const auto another = [&](auto clashes) {
        return std::ranges::any_of(
            members, [&](const Speaker& member) { return &member != &joiner && clashes(member.peer); }, speakerOf);
    };
    if (another([&](const Messages::PeerInfo& other) { return other.uuid == record.uuid; })) return Clash::Uuid;
    if (another([&](const Messages::PeerInfo& other) { return record.BorrowsIdOf(other); })) return Clash::NetworkId;
    return Clash::None;
}

/// The reason that a rejected join is given, and that the log names.
constexpr std::string_view ReasonOf(Clash clash) {
    return clash == Clash::Uuid ? "A peer with that uuid is already in the room."
                                : "A peer with that network id is already in the room.";
}

/// Whether a member of a room may give `record` as its own: it speaks only for itself, so it keeps its uuid and network
/// id for as long as it stays. Outside a room a connection may give any record.
inline bool MaySpeakAs(const Speaker& member, const Messages::PeerInfo& record) {
    return record.IsSamePeer(member.peer);
}

/// Whether a join of one's own room brings a record that the other members have not seen, and that they are sent.
inline bool ChangesRecord(const Speaker& member, const Messages::PeerInfo& record) {
    return MaySpeakAs(member, record) && record != member.peer;
}

/// Whether `record` may describe `room`, the sender's: a client can send its old room's record right behind a join of
/// another, so a record of another room is ignored, without offence.
inline bool Describes(const Messages::RoomInfo& record, const Messages::RoomInfo& room) {
    return record.uuid == room.uuid;
}

/// What a "Ping" is answered: the server's session id. The ping names the id that answers go to, its own included.
inline Messages::PingResponse AnswerPing(Speaker& speaker, const Messages::PingRequest& ping,
                                         std::string_view sessionId) {
    speaker.answerTo = ping.id;
    return {std::string(sessionId)};
}

/// The "SetRoom" that a member of `room` is sent: the room and the record of every member, itself included.
template <std::ranges::input_range Members, class Projection>
Messages::SetRoom RoomState(const Messages::RoomInfo& room, const Members& members, Projection speakerOf) {
    Messages::SetRoom state{room};
    for (const auto& member : members) state.peers.push_back(std::invoke(speakerOf, member).peer);
    return state;
}

/// What each refusal that both servers log says, after "refused".
inline constexpr std::string_view PassingForServerRefusal = "a message that would pass for the server's";
inline constexpr std::string_view NotItsOwnRefusal = "a record that is not its own";

}  // namespace Vorn::Rooms
