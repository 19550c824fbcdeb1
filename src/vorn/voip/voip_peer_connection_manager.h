#pragma once

#include <set>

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
/// It keeps at most `MostConnections`, and refuses the peers beyond them with one warning each. A connection that
/// cannot be made is logged and given up, and the others go on.
class VoipPeerConnectionManager final : public Component, public Messaging::INetworkComponent {
public:
    using DeclaredId = Messaging::NetworkComponentId<VoipPeerConnectionManager, 50>;

    /// Far above any real room: each connection costs descriptors, and a share of the microphone's work.
    static constexpr std::size_t MostConnections = 64;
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
    void OnCreate() override;
    void OnFirstFrame() override;

    void OnJoinedRoom(const Rooms::IRoom& room);
    void OnPeerRemoved(const Rooms::IPeer& peer);
    void UpdateIceServerCollection(const Rooms::IRoom& room);

    void RequestPeerConnection(const Rooms::IPeer& peer);
    void ObeyRequest(const Message& request);
    bool YieldsTo(const std::string& peerUuid, const VoipPeerConnection& existing) const;

    VoipMicrophoneInput& CreateAudioSource();
    bool HasRoomFor(const std::string& peerUuid);
    bool TryToCreatePeerConnection(Messaging::NetworkId objectid, const std::string& peerUuid, bool polite);
    VoipPeerConnection& CreatePeerConnection(Messaging::NetworkId objectid, const std::string& peerUuid, bool polite);
    void DestroyPeerConnection(const std::string& peerUuid);

    Ref<VoipMicrophoneInput> audioSource;
    Ref<Rooms::RoomClient> client;
    std::map<std::string, Ref<VoipPeerConnection>, std::less<>> peerUuidToConnection;
    std::set<std::string, std::less<>> refused;  ///< Peers of the room that were told no, so that they are told once.
    Messaging::NetworkContext context;
    std::optional<std::string> prevIceServersString;
    IceServerDetailsCollection iceServers;
    std::optional<Logging::ContextEventLogger> logger;
};

}  // namespace Vorn::Voip
