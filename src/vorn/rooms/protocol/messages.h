#pragma once

// The records that room clients and room servers exchange, and the types of message that carry them. A message is built
// and read through its type, which names the record of its `args`, so that no name goes out or is taken with the record
// of another:
//
//     SendToServer({Types::Join, request});  // `request` must be a JoinRequest
//     if (const auto state = answer.As(Types::SetRoom)) EnterRoom(*state);
//
// The fields of a record stand in the order of the wire.

#include <optional>
#include <type_traits>

#include "vorn/engine/core/data/json.h"
#include "vorn/networking/ids/component_id.h"
#include "vorn/networking/ids/network_id.h"
#include "vorn/rooms/protocol/room.h"

namespace Vorn::Rooms::Messages {

inline constexpr std::string_view ProtocolVersion = "0.0.4";

/// Requests go to this object. Answers go to the same component of the peer's router.
inline constexpr Messaging::NetworkId RoomServerObjectId{1};
inline constexpr Messaging::ComponentId RoomServerComponentId = 1;

/// A type of message: the name that it has on the wire, and the record that its `args` hold. Each is named once, in
/// `Types` below.
template <class Record>
struct Type {
    std::string_view name;
};

/// The envelope of every request and answer.
struct Message {
    std::string type;
    std::string args;  ///< The JSON text of the record that `type` calls for.

    Message() = default;

    /// `args` is written as the record that `of` calls for, even when an object of a class derived from it is passed.
    template <class Record>
    Message(Type<Record> of, const std::type_identity_t<Record>& args) : type(of.name), args(ToJson<Record>(args)) {}

    template <class Record>
    bool Is(Type<Record> other) const {
        return type == other.name;
    }

    /// Its record, if it is a message of type `of`. Throws `JsonError` if `args` is not that record.
    template <class Record>
    std::optional<Record> As(Type<Record> of) const {
        if (!Is(of)) return std::nullopt;
        return FromJson<Record>(args);
    }
};
BOOST_DESCRIBE_STRUCT(Message, (), (type, args))

struct PeerInfo {
    std::string uuid;
    Messaging::NetworkId networkId;
    Dictionaries::SerializableDictionary properties;

    bool operator==(const PeerInfo& other) const = default;
    bool IsSamePeer(const PeerInfo& other) const { return uuid == other.uuid && networkId == other.networkId; }

    /// Whether this is another peer under the network id of `other`, to which answers and messages for `other` go. No
    /// server admits it beside `other`.
    bool BorrowsIdOf(const PeerInfo& other) const { return uuid != other.uuid && networkId == other.networkId; }
};
BOOST_DESCRIBE_STRUCT(PeerInfo, (), (uuid, networkId, properties))

/// As an `IRoom` it is read-only: `Set` only logs an error.
struct RoomInfo : IRoom {
    std::string name;
    std::string uuid;
    std::string joincode;
    bool publish = false;
    Dictionaries::SerializableDictionary properties;

    const std::string& Name() const override { return name; }
    const std::string& UUID() const override { return uuid; }
    const std::string& JoinCode() const override { return joincode; }
    bool Publish() const override { return publish; }
    void Set(std::string_view key, std::string_view value) override;

private:
    const Dictionaries::SerializableDictionary& Properties() const override { return properties; }
};
BOOST_DESCRIBE_STRUCT(RoomInfo, (), (name, uuid, joincode, publish, properties))

/// Asks for the room with `uuid`, else the one with `joincode`, else a new one with `name` and `publish`.
struct JoinRequest {
    std::string uuid;
    std::string joincode;
    std::string name;
    bool publish = false;
    PeerInfo peer;
};
BOOST_DESCRIBE_STRUCT(JoinRequest, (), (uuid, joincode, name, publish, peer))

struct RejectedArgs {
    std::string reason;
    JoinRequest joinArgs;
};
BOOST_DESCRIBE_STRUCT(RejectedArgs, (), (reason, joinArgs))

struct LeaveRequest {
    PeerInfo peer;
};
BOOST_DESCRIBE_STRUCT(LeaveRequest, (), (peer))

struct SetRoom {
    RoomInfo room;
    std::vector<PeerInfo> peers;
};
BOOST_DESCRIBE_STRUCT(SetRoom, (), (room, peers))

struct DiscoverRoomsRequest {
    std::string joincode;
};
BOOST_DESCRIBE_STRUCT(DiscoverRoomsRequest, (), (joincode))

struct DiscoverRoomsResponse {
    std::string version;
    std::vector<RoomInfo> rooms;
    DiscoverRoomsRequest request;
};
BOOST_DESCRIBE_STRUCT(DiscoverRoomsResponse, (), (version, rooms, request))

struct PingRequest {
    Messaging::NetworkId id;
};
BOOST_DESCRIBE_STRUCT(PingRequest, (), (id))

struct PingResponse {
    std::string sessionId;
};
BOOST_DESCRIBE_STRUCT(PingResponse, (), (sessionId))

struct Blob {
    std::string room;
    std::string uuid;
    std::string blob;

    std::string GetKey() const { return room + ":" + uuid; }
};
BOOST_DESCRIBE_STRUCT(Blob, (), (room, uuid, blob))

/// Every type of message, by its name on the wire.
namespace Types {

// Requests, to the server. It passes "UpdatePeer" and "UpdateRoom" on to the sender's room under the same names.
inline constexpr Type<JoinRequest> Join{"Join"};
inline constexpr Type<LeaveRequest> Leave{"Leave"};
inline constexpr Type<PeerInfo> UpdatePeer{"UpdatePeer"};
inline constexpr Type<RoomInfo> UpdateRoom{"UpdateRoom"};
inline constexpr Type<DiscoverRoomsRequest> DiscoverRooms{"DiscoverRooms"};
/// What the in-process server answers as it answers "DiscoverRooms", reading no record; nothing here sends it.
inline constexpr Type<void> RequestRooms{"RequestRooms"};
inline constexpr Type<Messages::Blob> GetBlob{"GetBlob"};
inline constexpr Type<Messages::Blob> SetBlob{"SetBlob"};
inline constexpr Type<PingRequest> Ping{"Ping"};

// Answers, from the server.
inline constexpr Type<Messages::SetRoom> SetRoom{"SetRoom"};
inline constexpr Type<RejectedArgs> Rejected{"Rejected"};
inline constexpr Type<PeerInfo> RemovedPeer{"RemovedPeer"};
inline constexpr Type<DiscoverRoomsResponse> Rooms{"Rooms"};
inline constexpr Type<Messages::Blob> Blob{"Blob"};
inline constexpr Type<PingResponse> PingAnswer{Ping.name};  ///< A ping is answered under its own name.

}  // namespace Types

}  // namespace Vorn::Rooms::Messages
