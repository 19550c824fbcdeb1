#pragma once

#include <deque>
#include <set>

#include "vorn/engine/core/data/last_seen.h"
#include "vorn/logging/event_logger.h"
#include "vorn/rooms/room_client.h"
#include "vorn/voip/voip_peer_connection.h"

namespace Vorn::Voip {

/// Gives a peer a voice: it keeps one connection with every other peer of the room, and the microphone they share.
///
/// It needs a room client on its object or above. The peer that joins a room asks each of those already there for a
/// connection, and they make the offers. The room property "ice-servers" may name STUN and TURN servers:
///
///     {"servers":[{"uri":"turn:example.org","username":"visitor","password":"..."}]}
///
/// It keeps at most `MostConnections`. The peers beyond them are refused with one warning each, and wait, in the order
/// they were refused, for a connection to end: then the first still in the room gets its call. A connection that
/// cannot be made is logged and given up, and the others go on. One that fails, or that stays `ConnectDeadline` seconds
/// in one state short of connected, is hung up. This peer asks again, after those who wait, if it was the one that
/// asked; otherwise the other peer is not called again until it asks again or comes back to the room.
///
/// A request names the peer that asks, and anyone in the room may send one. A request that names a peer who was in the
/// room before this one came is refused with one warning, since such a peer waits to be asked, unless this peer's own
/// request to it crosses it unanswered. Otherwise a later request under a name replaces an earlier one that is not
/// answered yet, with one warning, so that a request under another's name cannot shut the named peer out.
class VoipPeerConnectionManager final : public Component, public Messaging::INetworkComponent {
public:
    using DeclaredId = Messaging::NetworkComponentId<VoipPeerConnectionManager, 50>;

    /// Far above any real room: each connection costs descriptors, and a share of the microphone's work.
    static constexpr std::size_t MostConnections = 64;
    /// Seconds, far longer than connectivity checks take where there is a way between the two peers.
    static inline double ConnectDeadline = 20;
    using ConnectionCallback = std::function<void(VoipPeerConnection&)>;

    struct Message {
        std::string type;
        Messaging::NetworkId objectid;  ///< The id that the two sides of the connection are to share.
        std::string uuid;               ///< Of the peer that asks.
        BOOST_DESCRIBE_CLASS(Message, (), (type, objectid, uuid), (), ())
    };

    struct IceServerDetailsCollection {
        std::vector<Implementations::IceServerDetails> servers;
        BOOST_DESCRIBE_CLASS(IceServerDetailsCollection, (), (servers), (), ())
    };

    /// Raised for each new connection; it replays those that exist. A later one for the same peer replaces the earlier.
    ExistingListEvent<VoipPeerConnection> OnPeerConnection;

    /// The manager of the peer that `component` belongs to, or null.
    static VoipPeerConnectionManager* Find(const Component& component);

    /// Null when there is none with that peer.
    VoipPeerConnection* GetPeerConnection(std::string_view peerUuid) const;
    static VoipPeerConnection* GetPeerConnection(const Component& component, std::string_view peerUuid);

    /// Calls `then` with every connection with that peer, the present one at once, for as long as the manager exists.
    void GetPeerConnectionAsync(std::string peerUuid, ConnectionCallback then);
    static void GetPeerConnectionAsync(const Component& component, std::string peerUuid, ConnectionCallback then);

    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    /// A peer refused for want of room. With a request, it asked and is to be offered under that id; without one, it is
    /// to be asked.
    struct Waiting {
        std::string uuid;
        std::optional<Messaging::NetworkId> request;
    };

    struct Unconnected {
        double since;  ///< When it was made, or last changed its state, or was last seen connected.
        PeerConnectionState state;
    };

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void OnJoinedRoom(const Rooms::IRoom& room);
    void OnPeerRemoved(const Rooms::IPeer& peer);
    void UpdateIceServerCollection(const Rooms::IRoom& room);

    void RequestPeerConnection(const Rooms::IPeer& peer);
    void ObeyRequest(const Message& request);
    void CreateForRequest(Messaging::NetworkId objectid, const std::string& peerUuid);
    bool YieldsTo(const std::string& peerUuid, const VoipPeerConnection& existing) const;
    void WarnOnce(std::set<std::string, std::less<>>& warned, const std::string& peerUuid, std::string_view text);

    VoipMicrophoneInput& CreateAudioSource();
    bool HasRoomFor(const std::string& peerUuid, std::optional<Messaging::NetworkId> request);
    /// Gives the slots that are free to those who wait for them.
    void CallThoseWaiting();
    void HangUpThoseThatDidNotConnect();
    bool TryToCreatePeerConnection(Messaging::NetworkId objectid, const std::string& peerUuid, bool polite);
    VoipPeerConnection& CreatePeerConnection(Messaging::NetworkId objectid, const std::string& peerUuid, bool polite);
    void DestroyPeerConnection(const std::string& peerUuid);

    Ref<VoipMicrophoneInput> audioSource;
    Ref<Rooms::RoomClient> client;
    std::map<std::string, Ref<VoipPeerConnection>, std::less<>> peerUuidToConnection;
    std::map<std::string, Unconnected, std::less<>> unconnected;  ///< The connections that are not connected now.
    std::deque<Waiting> waiting;                ///< In the order they were refused; one for each peer.
    std::set<std::string, std::less<>> elders;  ///< The peers that were in the room when this one came.
    std::string eldersRoom;                     ///< The uuid of that room.
    // Peers of the room that were told of, so that each is told of once.
    std::set<std::string, std::less<>> refused;
    std::set<std::string, std::less<>> impersonated;
    std::set<std::string, std::less<>> replaced;
    Messaging::NetworkContext context;
    LastSeen<std::string> iceServersText;
    IceServerDetailsCollection iceServers;
    std::optional<Logging::ContextEventLogger> logger;
};

}  // namespace Vorn::Voip
