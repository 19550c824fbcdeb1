#pragma once

#include <deque>
#include <set>

#include "vorn/engine/core/data/last_seen.h"
#include "vorn/logging/event_logger.h"
#include "vorn/rooms/room_client.h"
#include "vorn/voip/voip_peer_connection.h"
#include "vorn/voip/webrtc/log_chatter.h"

namespace Vorn::Voip {

/// Gives a peer a voice: it keeps one connection with every other peer of the room, and the microphone they share.
///
/// It needs a room client on its object or above. The peer that joins a room asks each of those already there for a
/// connection, and they make the offers. The room property "ice-servers" may name STUN and TURN servers:
///
///     {"servers":[{"uri":"turn:example.org","username":"visitor","password":"..."}]}
///
/// It keeps at most `MostConnections` calls. The requests beyond them are refused with one warning for each peer, and
/// wait, in the order they were refused, for a call to end: then the first still in the room gets its call. A call that
/// cannot be made is logged and given up, and the others go on. One that fails, or that stays `ConnectDeadline` seconds
/// in one state short of connected, is hung up. Then, when no other call with that peer is left, the peer that came
/// later to the room asks again, whichever side the call had: after `FirstRetryDelay` seconds, and after twice as long
/// each time that the call does not connect again, up to `LongestRetryDelay`.
///
/// A request names the peer that asks, and anyone in the room may send one, so requests are kept apart by the name and
/// the shared id they carry, and each is given a call of its own, until one of the calls with that peer connects: then
/// the others are hung up, and requests under its name are ignored while it stays connected. A request that names a
/// peer who was in the room before this one came is refused, since such a peer waits to be asked, unless this peer's
/// own request to it is still unanswered; and while it is, a request from a peer of a higher uuid is ignored, so that
/// of two that cross the one of the lower uuid is what both sides answer. Every line that a request or a call's
/// signalling can cause is counted under the peer that it names (`CountedLog`).
class VoipPeerConnectionManager final : public Component, public Messaging::INetworkComponent {
public:
    using DeclaredId = Messaging::NetworkComponentId<VoipPeerConnectionManager, 50>;

    /// Far above any real room: each connection costs descriptors, and a share of the microphone's work.
    static constexpr std::size_t MostConnections = 64;
    /// How many requests under one name wait for room at most; those beyond are refused.
    static constexpr std::size_t MostWaitingEach = 4;
    /// Seconds, far longer than connectivity checks take where there is a way between the two peers.
    static inline double ConnectDeadline = 20;
    /// Seconds before a call that did not connect is asked for again, the first time and at most.
    static inline double FirstRetryDelay = 1;
    static constexpr double LongestRetryDelay = 64;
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

    /// Raised for the first call with a peer, and for each later one that connects; it replays the calls that
    /// `GetPeerConnection` gives. A later one for the same peer replaces the earlier.
    ExistingListEvent<VoipPeerConnection> OnPeerConnection;

    /// The manager of the peer that `component` belongs to, or null.
    static VoipPeerConnectionManager* Find(const Component& component);

    /// The call with that peer that is connected, else the one this peer asked for, else the oldest; null when there
    /// is none.
    VoipPeerConnection* GetPeerConnection(std::string_view peerUuid) const;
    static VoipPeerConnection* GetPeerConnection(const Component& component, std::string_view peerUuid);

    /// Calls `then` with every connection with that peer, the present one at once, for as long as the manager exists.
    void GetPeerConnectionAsync(std::string peerUuid, ConnectionCallback then);
    static void GetPeerConnectionAsync(const Component& component, std::string peerUuid, ConnectionCallback then);

    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    /// A request refused for want of room. With an id, it came from the peer and is to be offered under that id;
    /// without one, the peer is to be asked.
    struct Waiting {
        std::string uuid;
        std::optional<Messaging::NetworkId> request;
    };

    struct Call {
        Ref<VoipPeerConnection> connection;
        double since;  ///< When it was made, or last changed its state.
        PeerConnectionState state;
        bool announced;  ///< Whether `OnPeerConnection` was raised for it.
    };

    struct Retry {
        int attempts = 0;
        std::optional<double> due;
    };

    using Calls = std::vector<Call>;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void OnJoinedRoom(const Rooms::IRoom& room);
    void OnPeerRemoved(const Rooms::IPeer& peer);
    void UpdateIceServerCollection(const Rooms::IRoom& room);

    void RequestPeerConnection(const Rooms::IPeer& peer);
    void ObeyRequest(const Message& request);
    void CreateForRequest(Messaging::NetworkId objectid, const std::string& peerUuid);
    /// Whether the request has its call already, or a call with the peer is connected, so that it is ignored.
    bool IsAnswered(std::string_view peerUuid, Messaging::NetworkId objectid) const;
    /// Whether this peer's own request to `peerUuid` is still unanswered, so that one from it crosses it.
    bool CrossesOwnRequest(const std::string& peerUuid) const;
    void Warn(const std::string& peerUuid, std::string_view text);

    VoipMicrophoneInput& CreateAudioSource();
    bool HasRoomFor(const std::string& peerUuid, std::optional<Messaging::NetworkId> request);
    /// Gives the slots that are free to those who wait for them.
    void CallThoseWaiting();
    void FollowCalls();
    /// Hangs up the other calls with the peer of one that has connected.
    void KeepOnly(const std::string& peerUuid, VoipPeerConnection& connected);
    void HangUp(const std::string& peerUuid, VoipPeerConnection& connection, std::string_view reason);
    void AskAgainLater(const std::string& peerUuid);
    void AskThoseDue();
    bool TryToCreatePeerConnection(Messaging::NetworkId objectid, const std::string& peerUuid, bool polite);
    VoipPeerConnection& CreatePeerConnection(Messaging::NetworkId objectid, const std::string& peerUuid, bool polite);
    void DestroyPeerConnections(const std::string& peerUuid);
    void Destroy(VoipPeerConnection& connection);
    bool IsKept(std::string_view peerUuid, const VoipPeerConnection* connection) const;
    std::size_t CallCount() const;

    Ref<VoipMicrophoneInput> audioSource;
    Ref<Rooms::RoomClient> client;
    std::map<std::string, Calls, std::less<>> calls;  ///< By the peer's uuid, in the order they were made.
    std::deque<Waiting> waiting;                      ///< In the order they were refused.
    std::map<std::string, Retry, std::less<>> retries;
    std::set<std::string, std::less<>> elders;   ///< The peers that were in the room when this one came.
    std::string eldersRoom;                      ///< The uuid of that room.
    std::set<std::string, std::less<>> refused;  ///< Peers told of a refusal for want of room, so each is told once.
    /// The lines that a peer's messages, or another's under its name, cause; shared with the calls.
    std::shared_ptr<CountedLog> voiceLog = std::make_shared<CountedLog>("the lines about a voice connection");
    std::shared_ptr<CountedLog> chatterLog = std::make_shared<CountedLog>(std::string(ChatterRoad));
    Messaging::NetworkContext context;
    LastSeen<std::string> iceServersText;
    IceServerDetailsCollection iceServers;
    std::optional<Logging::ContextEventLogger> logger;
};

}  // namespace Vorn::Voip
