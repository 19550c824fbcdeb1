/*
 * Mirrors one room and its peers from the messages of a server, and sends the local peer's
 * requests and changes. Joins and leaves wait in `actions` until `OnFrame`, which runs them, then
 * sends changed properties, pings, and looks for ended connections; discovery and blob requests go
 * out at once. A request by itself changes nothing in the mirror: `ProcessMessage` hands each
 * answer to the code that updates the state and then raises the events. `OnFirstFrame` has to come
 * before any of this, since it sets the `context` that requests are sent through.
 */
#include "vorn/rooms/room_client.h"

#include <cmath>

#include <fmt/core.h>

#include "vorn/networking/transports/connections.h"
#include "vorn/rooms/protocol/messages.h"
#include "vorn/xr/notifications/player_notifications.h"

namespace Vorn::Rooms {

using namespace Messages;
namespace PlayerNotifications = XR::Notifications::PlayerNotifications;

// Serves for the local peer and for the others. `Set` only marks the properties as changed;
// `SendChangedProperties` looks at the local peer's mark alone.
class RoomClient::Peer final : public IPeer {
public:
    explicit Peer(PeerInfo info) : info(std::move(info)) {}

    const std::string& UUID() const override { return info.uuid; }
    std::optional<std::string> operator[](std::string_view key) const override { return info.properties[key]; }
    void Set(std::string_view key, std::string_view value) override { info.properties.Set(key, value); }
    Messaging::NetworkId NetworkObjectId() const override { return info.networkId; }

    PeerInfo info;
};

struct RoomClient::CurrentRoom final : RoomInfo {
    void Set(std::string_view key, std::string_view value) override { properties.Set(key, value); }

    /// Whatever was set here and not yet sent is lost.
    void Update(RoomInfo received) { RoomInfo::operator=(std::move(received)); }
};

class RoomClient::TimeoutNotification final : public XR::Notifications::Notification {
public:
    explicit TimeoutNotification(double lastReply) : lastReply(lastReply) {}

    // Worked out at each call from the fixed time of the last reply, so a later call gives a
    // higher number: 7.6 seconds reads as 8.
    std::string Message() const override {
        return fmt::format("No Connection ({} seconds ago)", std::lround(Time::Real() - lastReply));
    }

private:
    double lastReply;
};

RoomClient::RoomClient()
    : me(std::make_shared<Peer>(PeerInfo{.uuid = Guid::New().ToString()})), room(std::make_unique<CurrentRoom>()) {
    OnJoinedRoom.AddListener([](const IRoom& joined) { Log::Info("Joined Room " + DisplayName(joined)); });
    OnPeerUpdated.SetExisting(*me);
}

RoomClient::~RoomClient() = default;

IRoom& RoomClient::Room() const {
    return *room;
}

IPeer& RoomClient::Me() const {
    return *me;
}

IPeer* RoomClient::FindPeer(std::string_view uuid) const {
    const auto found = std::ranges::find(peers, uuid, &IPeer::UUID);
    return found != peers.end() ? found->get() : nullptr;
}

void RoomClient::Join(std::string name, bool publish) {
    QueueJoin({.name = std::move(name), .publish = publish});
}

void RoomClient::Join(std::string joincode) {
    QueueJoin({.joincode = std::move(joincode)});
}

void RoomClient::Join(const Guid& guid) {
    QueueJoin({.uuid = guid.ToString()});
}

void RoomClient::QueueJoin(JoinRequest request) {
    actions.emplace_back([this, request = std::move(request)]() mutable {
        // Filled in when the action runs, not when it is queued, so that the record has the
        // network id from `OnFirstFrame` and any property set in between.
        request.peer = me->info;
        SendToServer({Types::Join, request});
        me->info.properties.IsUpdated();  // The changes so far have gone with the request.
    });
}

void RoomClient::Leave() {
    actions.emplace_back([this] {
        // What was changed and not sent stays behind, as it would if it were sent behind the leave; and since an
        // update carries the whole room, so do the listeners' changes then.
        const bool unsent = room->properties.IsUpdated();
        if (JoinedRoom()) OnLeavingRoom.Raise(*room);
        // The mark was cleared above, so it is up now only if a listener changed the room. It is
        // read before `unsent` is tested, and so cleared either way; otherwise
        // `SendChangedProperties` would send the room behind the leave in the same frame.
        if (room->properties.IsUpdated() && !unsent) SendToServer({Types::UpdateRoom, *room});
        SendToServer({Types::Leave, LeaveRequest{me->info}});
    });
}

void RoomClient::DiscoverRooms(std::string joincode) {
    SendToServer({Types::DiscoverRooms, DiscoverRoomsRequest{std::move(joincode)}});
}

void RoomClient::GetBlob(std::string room, std::string uuid, std::function<void(const std::string&)> callback) {
    const Blob request{.room = std::move(room), .uuid = std::move(uuid)};
    blobCallbacks.emplace(request.GetKey(), std::move(callback));
    SendToServer({Types::GetBlob, request});
}

std::string RoomClient::SetBlob(std::string room, std::string blob) {
    const Blob request{std::move(room), Guid::New().ToString(), std::move(blob)};
    if (!request.blob.empty()) SendToServer({Types::SetBlob, request});
    return request.uuid;
}

void RoomClient::Ping() {
    pingSent = Time::Real();
    // The ping names an address for its answer, since a server may have no record of this client
    // yet.
    SendToServer({Types::Ping, PingRequest{context.networkObject->Id()}});
}

void RoomClient::Connect(const Networking::ConnectionDefinition& connection) {
    auto opened = Networking::Connections::Resolve(connection);
    // A second owner of the connection, kept so that `ReportLostServers` can ask whether it has
    // ended. If `Resolve` throws, nothing has been added.
    openServers.emplace_back(connection.ToString(), opened);
    Object().Require<Messaging::NetworkScene>().AddConnection(std::move(opened));
}

void RoomClient::SendToServer(const Message& request) const {
    context.Send(RoomServerObjectId, RoomServerComponentId, ToJson(request));
}

void RoomClient::OnCreate() {
    Object().Require<Messaging::NetworkScene>();
}

void RoomClient::OnFirstFrame() {
    context = Messaging::NetworkScene::Register(*this);
    me->info.networkId = context.networkObject->Id();
    for (const auto& server : servers) {
        try {
            Connect(server);
        } catch (const std::exception& failure) {  // A name that does not resolve: the next server may.
            Log::Exception(failure);
            SayAlone(server.ToString(), "cannot be reached");
        }
    }
}

void RoomClient::OnFrame() {
    if (!context) return;
    // The list is swapped out first: a listener of `OnLeavingRoom` may queue a join, which then
    // waits for the next frame instead of growing the list being walked. Running ahead of
    // `SendChangedProperties` lets a join carry the peer's changes, which are then not sent twice.
    for (const auto& action : std::exchange(actions, {})) action();
    SendChangedProperties();
    WatchHeartbeat();
    ReportLostServers();
}

void RoomClient::OnDestroy() {
    PlayerNotifications::Delete(notification);
}

void RoomClient::SendChangedProperties() {
    if (me->info.properties.IsUpdated()) {
        SendToServer({Types::UpdatePeer, me->info});
        OnPeerUpdated.Raise(*me);
    }
    if (room->properties.IsUpdated()) SendToServer({Types::UpdateRoom, *room});
}

void RoomClient::WatchHeartbeat() {
    if (Time::Real() - pingSent > HeartbeatInterval) Ping();
    // With the default timeout of 5 and a last reply at 10, the first frame after 15 shows the
    // notification; holding it in `notification` keeps later frames from showing another.
    if (Time::Real() - pingReceived > HeartbeatTimeout && !notification) {
        notification = PlayerNotifications::Show(std::make_shared<TimeoutNotification>(pingReceived));
    }
}

void RoomClient::ReportLostServers() {
    // Nothing reconnects, so the player is told what that means as soon as it happens, without waiting for the
    // heartbeat's notification.
    std::erase_if(openServers, [this](const auto& server) {
        if (!server.second->HasEnded()) return false;
        SayAlone(server.first, answered ? "is gone" : "cannot be reached");
        return true;
    });
}

void RoomClient::SayAlone(const std::string& server, std::string_view what) {
    Log::Warning(
        fmt::format("The room server at {} {}, so this peer is alone now. It does not connect again by "
                    "itself: start it anew once a server is there.",
                    server, what));
}

void RoomClient::ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) {
    const auto answer = message.FromJson<Message>();
    answered = true;
    if (auto state = answer.As(Types::SetRoom)) {
        EnterRoom(std::move(*state));
    } else if (const auto rejection = answer.As(Types::Rejected)) {
        const auto& [reason, request] = *rejection;
        OnJoinRejected.Raise({reason, request.uuid, request.joincode, request.name, request.publish});
    } else if (auto roomRecord = answer.As(Types::UpdateRoom)) {
        room->Update(std::move(*roomRecord));
        OnRoomUpdated.Raise(*room);
    } else if (auto peerRecord = answer.As(Types::UpdatePeer)) {
        UpdatePeer(std::move(*peerRecord));
    } else if (const auto leaver = answer.As(Types::RemovedPeer)) {
        RemovePeer(leaver->uuid);
    } else if (auto listing = answer.As(Types::Rooms)) {
        ReportRooms(std::move(*listing));
    } else if (const auto blob = answer.As(Types::Blob)) {
        DeliverBlob(*blob);
    } else if (const auto pong = answer.As(Types::PingAnswer)) {
        NoteHeartbeat(*pong);
    }
}

// Brings the mirror in line before the room events. With A and B known and a list of the local
// peer, B and C, A is removed, B updated and C added, while the local peer's entry is passed over.
void RoomClient::EnterRoom(SetRoom args) {
    room->Update(std::move(args.room));
    // `Peers()` returns a copy, so `RemovePeer` can erase from `peers` during the walk.
    for (const auto& known : Peers()) {
        if (std::ranges::count(args.peers, known->UUID(), &PeerInfo::uuid) == 0) RemovePeer(known->UUID());
    }
    for (PeerInfo& listed : args.peers) UpdatePeer(std::move(listed));
    OnJoinedRoom.Raise(*room);
    OnRoomUpdated.Raise(*room);
}

void RoomClient::UpdatePeer(PeerInfo info) {
    // A server's lists and updates can include the local peer; without this line it would be added
    // to `peers` as somebody else.
    if (info.uuid == me->UUID()) return;
    // The cast holds because `peers` is filled only below, with `Peer` objects.
    if (auto* known = static_cast<Peer*>(FindPeer(info.uuid))) {
        if (known->info.properties.Update(info.properties)) OnPeerUpdated.Raise(*known);
    } else {
        OnPeerAdded.Raise(*peers.emplace_back(std::make_shared<Peer>(std::move(info))));
    }
}

void RoomClient::RemovePeer(std::string_view uuid) {
    IPeer* known = FindPeer(uuid);
    if (!known) throw std::out_of_range(fmt::format("The server removed the peer \"{}\", which is not known.", uuid));
    // Keeps the peer alive through its event after it has left `peers`. `uuid` may also be a view
    // into this very peer.
    const auto leaver = known->shared_from_this();
    std::erase(peers, leaver);
    OnPeerRemoved.Raise(*leaver);
}

void RoomClient::ReportRooms(DiscoverRoomsResponse response) {
    if (response.version != ProtocolVersion) {
        Log::Error(fmt::format("Your version {} of Vorn doesn't match the server version {}.", ProtocolVersion,
                               response.version));
    }
    RoomList rooms;
    for (RoomInfo& info : response.rooms) rooms.push_back(std::make_shared<RoomInfo>(std::move(info)));
    OnRoomsDiscovered.Raise(rooms, {response.request.joincode});
}

void RoomClient::DeliverBlob(const Blob& blob) {
    // Taken out before the call, so a callback runs once and may ask for the same blob again. An
    // answer that nobody waits for is dropped.
    if (const auto waiting = blobCallbacks.extract(blob.GetKey())) waiting.mapped()(blob.blob);
}

void RoomClient::NoteHeartbeat(const PingResponse& response) {
    pingReceived = Time::Real();
    PlayerNotifications::Delete(notification);
    // A new session means that the server was restarted, and has forgotten the room.
    if (sessionId && *sessionId != response.sessionId) Leave();
    // The first reply has no earlier id to differ from. `Leave` is only queued while the new id is
    // stored at once, so later replies of the same session queue no more leaves.
    sessionId = response.sessionId;
}

}  // namespace Vorn::Rooms
