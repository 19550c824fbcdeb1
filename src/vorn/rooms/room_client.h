#pragma once

#include <map>

#include "vorn/engine/core/data/guid.h"
#include "vorn/engine/core/scene/existing_event.h"
#include "vorn/networking/routing/network_scene.h"
#include "vorn/networking/transports/connection_definition.h"
#include "vorn/rooms/peer.h"
#include "vorn/rooms/protocol/room.h"

namespace Vorn::XR::Notifications {
class Notification;
}

namespace Vorn::Rooms {

namespace Messages {
struct Blob;
struct DiscoverRoomsResponse;
struct JoinRequest;
struct Message;
struct PeerInfo;
struct PingResponse;
struct RoomInfo;
struct SetRoom;
}  // namespace Messages

/// Why a join was refused, and what it asked for.
struct Rejection {
    std::string reason;
    std::string uuid;
    std::string joincode;
    std::string name;
    bool publish = false;
};

struct RoomsDiscoveredRequest {
    std::string joincode;
};

using RoomList = std::vector<std::shared_ptr<IRoom>>;

/// A peer's way into the rooms of a server. It mirrors the room that the peer is in and the other peers there, and
/// tells the player when the server stops answering. It does not reconnect.
///
/// It needs a router on its own object. Its events are raised while that router dispatches the server's message, so
/// every listener has acted before the next message is handled.
class RoomClient final : public Component, public Messaging::INetworkComponent {
public:
    using DeclaredId = Messaging::NetworkComponentId<RoomClient, 1>;

    static inline float HeartbeatInterval = 1;  ///< Seconds between pings.
    static inline float HeartbeatTimeout = 5;   ///< Seconds without a reply before the player is told.

    std::vector<Networking::ConnectionDefinition> servers;  ///< Opened at the first frame.

    Event<IPeer&> OnPeerAdded;
    /// A peer's properties changed; the local peer's too, once they are sent. It replays the local peer.
    ExistingEvent<IPeer> OnPeerUpdated;
    Event<IPeer&> OnPeerRemoved;
    /// After the peers are up to date. Leaving raises it too, with a room that has no uuid.
    Event<IRoom&> OnJoinedRoom;
    /// Just before a `Leave` goes to the server, with the room that is left. What its listeners change in the room is
    /// sent ahead of the leave, unless other changes to it were still unsent: those, and so these, stay behind.
    Event<IRoom&> OnLeavingRoom;
    /// After `OnJoinedRoom`, and for every update, changed or not.
    Event<IRoom&> OnRoomUpdated;
    Event<const Rejection&> OnJoinRejected;
    Event<const RoomList&, const RoomsDiscoveredRequest&> OnRoomsDiscovered;

    RoomClient();
    ~RoomClient() override;

    IRoom& Room() const;
    IPeer& Me() const;
    bool JoinedRoom() const { return !Room().UUID().empty(); }

    /// The other peers of the room, in the order they became known.
    std::vector<std::shared_ptr<IPeer>> Peers() const { return {peers.begin(), peers.end()}; }

    /// The other peer with that uuid, or null.
    IPeer* FindPeer(std::string_view uuid) const;

    /// Changes when the server has been restarted; nothing before its first reply.
    const std::optional<std::string>& SessionId() const { return sessionId; }

    /// These four are sent at the next frame. Nothing changes until the server answers.
    void Join(std::string name, bool publish);
    void Join(std::string joincode);
    void Join(const Guid& guid);
    void Leave();

    /// Asks for the published rooms, or with a code for that one room.
    void DiscoverRooms(std::string joincode = {});

    /// `callback` gets the blob's text, unless an earlier callback is still waiting for the same blob.
    void GetBlob(std::string room, std::string uuid, std::function<void(const std::string&)> callback);

    /// Stores a text with a room and returns its new uuid. An empty text is not sent.
    std::string SetBlob(std::string room, std::string blob);

    void Ping();
    void Connect(const Networking::ConnectionDefinition& connection);

    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    class Peer;
    struct CurrentRoom;
    class TimeoutNotification;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

    void QueueJoin(Messages::JoinRequest request);
    void SendToServer(const Messages::Message& request) const;
    void SendChangedProperties();
    void WatchHeartbeat();
    void ReportLostServers();
    static void SayAlone(const std::string& server, std::string_view what);

    void EnterRoom(Messages::SetRoom args);
    void UpdatePeer(Messages::PeerInfo info);
    void RemovePeer(std::string_view uuid);
    void ReportRooms(Messages::DiscoverRoomsResponse response);
    void DeliverBlob(const Messages::Blob& blob);
    void NoteHeartbeat(const Messages::PingResponse& response);

    Messaging::NetworkContext context;
    std::shared_ptr<Peer> me;
    std::unique_ptr<CurrentRoom> room;
    std::vector<std::shared_ptr<IPeer>> peers;
    std::vector<std::function<void()>> actions;
    std::map<std::string, std::function<void(const std::string&)>> blobCallbacks;
    std::shared_ptr<XR::Notifications::Notification> notification;
    /// The connections that this client opened and that have not ended yet.
    std::vector<std::pair<std::string, std::shared_ptr<Networking::INetworkConnection>>> openServers;
    std::optional<std::string> sessionId;
    bool answered = false;  ///< Whether any server has spoken to this client.
    double pingSent = 0;
    double pingReceived = 0;
};

}  // namespace Vorn::Rooms
