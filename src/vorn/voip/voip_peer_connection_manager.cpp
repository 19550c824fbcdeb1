#include "vorn/voip/voip_peer_connection_manager.h"

#include <fmt/core.h>

namespace Vorn::Voip {

using namespace Messaging;
using namespace Rooms;

namespace {

constexpr const char* RequestType = "RequestPeerConnection";

}  // namespace

VoipPeerConnectionManager* VoipPeerConnectionManager::Find(const Component& component) {
    return NetworkScene::FindInPeer<VoipPeerConnectionManager>(component);
}

VoipPeerConnection* VoipPeerConnectionManager::GetPeerConnection(std::string_view peerUuid) const {
    const auto entry = peerUuidToConnection.find(peerUuid);
    return entry == peerUuidToConnection.end() ? nullptr : entry->second.Get();
}

VoipPeerConnection* VoipPeerConnectionManager::GetPeerConnection(const Component& component,
                                                                 std::string_view peerUuid) {
    const auto* manager = Find(component);
    return manager ? manager->GetPeerConnection(peerUuid) : nullptr;
}

void VoipPeerConnectionManager::GetPeerConnectionAsync(std::string peerUuid, ConnectionCallback then) {
    OnPeerConnection.AddListener(
        [peerUuid = std::move(peerUuid), then = std::move(then)](VoipPeerConnection& connection) {
            if (connection.PeerUuid() == peerUuid) then(connection);
        });
}

void VoipPeerConnectionManager::GetPeerConnectionAsync(const Component& component, std::string peerUuid,
                                                       ConnectionCallback then) {
    if (auto* manager = Find(component)) manager->GetPeerConnectionAsync(std::move(peerUuid), std::move(then));
}

void VoipPeerConnectionManager::ProcessMessage(const ReferenceCountedSceneGraphMessage& message) {
    if (const auto request = message.FromJson<Message>(); request.type == RequestType) ObeyRequest(request);
}

void VoipPeerConnectionManager::OnCreate() {
    client = Object().FindInAncestors<RoomClient>();
    OnPeerConnection.SetExisting([this] {
        std::vector<Ref<VoipPeerConnection>> connections;
        for (const auto& [uuid, connection] : peerUuidToConnection) connections.push_back(connection);
        return connections;
    });
    audioSource = CreateAudioSource();
    audioSource->StartAudio();
}

void VoipPeerConnectionManager::OnFirstFrame() {
    context = NetworkScene::Register(*this);
    logger.emplace(context);
    if (!client) client = Object().RequireInAncestors<RoomClient>();
    client->OnJoinedRoom.AddListener(this, &VoipPeerConnectionManager::OnJoinedRoom);
    client->OnPeerRemoved.AddListener(this, &VoipPeerConnectionManager::OnPeerRemoved);
    client->OnRoomUpdated.AddListener(this, &VoipPeerConnectionManager::UpdateIceServerCollection);
}

void VoipPeerConnectionManager::OnJoinedRoom(const IRoom& room) {
    UpdateIceServerCollection(room);
    // Joining the same room again changes nothing of who came first.
    const bool entered = std::exchange(eldersRoom, room.UUID()) != room.UUID();
    if (entered) elders.clear();
    for (const auto& peer : client->Peers()) {
        if (entered) elders.insert(peer->UUID());
        if (!GetPeerConnection(peer->UUID())) RequestPeerConnection(*peer);
    }
}

void VoipPeerConnectionManager::OnFrame() {
    HangUpThoseThatDidNotConnect();
}

void VoipPeerConnectionManager::UpdateIceServerCollection(const IRoom& room) {
    const auto text = room[Rooms::IceServersKey];
    if (!text || !iceServersText.Changed(*text)) return;
    try {
        FromJsonOverwrite(*text, iceServers);
    } catch (const JsonError& error) {
        // The text itself may hold passwords.
        Log::Error(fmt::format("The room's \"ice-servers\" cannot be read. {}", error.what()));
    }
}

void VoipPeerConnectionManager::OnPeerRemoved(const IPeer& peer) {
    const std::string& uuid = peer.UUID();
    DestroyPeerConnection(uuid);
    std::erase_if(waiting, [&](const Waiting& entry) { return entry.uuid == uuid; });
    for (auto* told : {&elders, &refused, &impersonated, &replaced}) told->erase(uuid);
    CallThoseWaiting();
}

void VoipPeerConnectionManager::RequestPeerConnection(const IPeer& peer) {
    if (!HasRoomFor(peer.UUID(), std::nullopt)) return;
    const NetworkId objectid = NetworkScene::GenerateUniqueId();
    logger->Log("CreatePeerConnectionForPeer", objectid, peer.NetworkObjectId());
    if (!TryToCreatePeerConnection(objectid, peer.UUID(), /*polite=*/true)) return;
    context.SendJson(peer.NetworkObjectId(), Message{RequestType, objectid, client->Me().UUID()});
    logger->Log(RequestType, objectid, peer.NetworkObjectId());
}

void VoipPeerConnectionManager::ObeyRequest(const Message& request) {
    const std::string& uuid = request.uuid;
    if (!client || !client->FindPeer(uuid)) {
        return Log::Warning(
            fmt::format("Ignoring a voice connection request of \"{:.64}\", who is not in the room.", uuid));
    }
    const auto* existing = GetPeerConnection(uuid);
    const bool askedByUs = existing && existing->IsPolite();
    const bool crosses = askedByUs && existing->GetPeerConnectionState() == PeerConnectionState::new_;
    if (elders.contains(uuid) && !crosses) {
        return WarnOnce(impersonated, uuid,
                        "was in the room before this peer came, so it does not ask for a voice connection: a request "
                        "under its name is ignored");
    }
    const auto queued = std::ranges::find(waiting, uuid, &Waiting::uuid);
    if (existing) {
        if (askedByUs) {
            if (!YieldsTo(uuid, *existing)) return;
        } else if (existing->Id() == request.objectid ||
                   existing->GetPeerConnectionState() != PeerConnectionState::new_) {
            return;  // The same request again, or one for a connection that is answered.
        } else {
            WarnOnce(replaced, uuid, "asked again for a voice connection: the new request replaces the unanswered one");
        }
        DestroyPeerConnection(uuid);
    } else if (queued != waiting.end() && queued->request && *queued->request != request.objectid) {
        WarnOnce(replaced, uuid, "asked again for a voice connection: the new request replaces the one that waits");
        queued->request = request.objectid;
        return;
    }
    if (!HasRoomFor(uuid, request.objectid)) return;
    CreateForRequest(request.objectid, uuid);
}

void VoipPeerConnectionManager::CreateForRequest(NetworkId objectid, const std::string& peerUuid) {
    logger->Log("CreatePeerConnectionForRequest", objectid);
    TryToCreatePeerConnection(objectid, peerUuid, /*polite=*/false);
}

void VoipPeerConnectionManager::WarnOnce(std::set<std::string, std::less<>>& warned, const std::string& peerUuid,
                                         std::string_view text) {
    if (warned.insert(peerUuid).second) Log::Warning(fmt::format("The peer \"{:.64}\" {}.", peerUuid, text));
}

bool VoipPeerConnectionManager::HasRoomFor(const std::string& peerUuid, std::optional<NetworkId> request) {
    if (peerUuidToConnection.size() < MostConnections) return true;
    if (const auto queued = std::ranges::find(waiting, peerUuid, &Waiting::uuid); queued != waiting.end()) {
        queued->request = request;
    } else {
        waiting.push_back({peerUuid, request});
    }
    if (refused.insert(peerUuid).second) {
        Log::Warning(fmt::format(
            "Refusing a voice connection with \"{:.64}\" for now: a peer keeps at most {} voice connections.", peerUuid,
            MostConnections));
    }
    return false;
}

void VoipPeerConnectionManager::CallThoseWaiting() {
    while (peerUuidToConnection.size() < MostConnections && !waiting.empty()) {
        const Waiting next = waiting.front();
        waiting.pop_front();
        const IPeer* peer = client ? client->FindPeer(next.uuid) : nullptr;
        if (!peer || GetPeerConnection(next.uuid)) continue;
        if (next.request) {
            CreateForRequest(*next.request, next.uuid);
        } else {
            RequestPeerConnection(*peer);
        }
    }
}

void VoipPeerConnectionManager::HangUpThoseThatDidNotConnect() {
    const double now = Time::Real();
    struct Ended {
        std::string uuid;
        std::string reason;
        bool asked;
    };
    std::vector<Ended> ended;
    for (const auto& [uuid, connection] : peerUuidToConnection) {
        const PeerConnectionState state = connection->GetPeerConnectionState();
        const auto pending = unconnected.find(uuid);
        if (state == PeerConnectionState::failed || state == PeerConnectionState::closed) {
            ended.push_back(
                {uuid, state == PeerConnectionState::failed ? "it failed" : "it was closed", connection->IsPolite()});
        } else if (state == PeerConnectionState::connected) {
            if (pending != unconnected.end()) unconnected.erase(pending);
        } else if (pending == unconnected.end() || pending->second.state != state) {
            unconnected.insert_or_assign(uuid, Unconnected{now, state});  // Such as one that was connected before.
        } else if (now - pending->second.since > ConnectDeadline) {
            ended.push_back(
                {uuid, fmt::format("it was not connected within {} s", ConnectDeadline), connection->IsPolite()});
        }
    }
    for (const auto& [uuid, reason, asked] : ended) {
        Log::Info(fmt::format("Hanging up the voice connection with \"{:.64}\": {}.", uuid, reason));
        DestroyPeerConnection(uuid);
        // This peer asked, so it asks again, after those who wait; one that asked this peer may do so again.
        if (asked && std::ranges::count(waiting, uuid, &Waiting::uuid) == 0) waiting.push_back({uuid, std::nullopt});
    }
    if (!ended.empty()) CallThoseWaiting();
}

bool VoipPeerConnectionManager::TryToCreatePeerConnection(NetworkId objectid, const std::string& peerUuid,
                                                          bool polite) {
    try {
        CreatePeerConnection(objectid, peerUuid, polite);
        return true;
    } catch (const std::exception& failure) {
        Log::Error(fmt::format("Cannot make a voice connection with \"{:.64}\": {}", peerUuid, failure.what()));
        DestroyPeerConnection(peerUuid);
        return false;
    }
}

/// When two peers ask each other at once, both let the request of the lower uuid win.
bool VoipPeerConnectionManager::YieldsTo(const std::string& peerUuid, const VoipPeerConnection& existing) const {
    const bool unanswered = existing.IsPolite() && existing.GetPeerConnectionState() == PeerConnectionState::new_;
    return unanswered && peerUuid < client->Me().UUID();
}

VoipMicrophoneInput& VoipPeerConnectionManager::CreateAudioSource() {
    return Object().AddChild("Voip Microphone Input").Add<VoipMicrophoneInput>();
}

VoipPeerConnection& VoipPeerConnectionManager::CreatePeerConnection(NetworkId objectid, const std::string& peerUuid,
                                                                    bool polite) {
    SceneObject& object = Object().AddChild("Voip Peer Connection " + peerUuid);
    auto& connection = object.Add<VoipPeerConnection>();
    peerUuidToConnection[peerUuid] = connection;  // First, so that a failure below can find what to destroy.
    unconnected[peerUuid] = {Time::Real(), PeerConnectionState::new_};
    auto& sink = object.AddChild("Voip Audio Output + " + peerUuid).Add<VoipAudioSourceOutput>();
    connection.Setup(objectid, peerUuid, polite, iceServers.servers, *audioSource, sink);
    OnPeerConnection.Raise(connection);
    return connection;
}

void VoipPeerConnectionManager::DestroyPeerConnection(const std::string& peerUuid) {
    if (auto* connection = GetPeerConnection(peerUuid)) {
        // Now rather than at the end of the frame: a peer asked to connect in this frame may need its descriptors.
        connection->HangUp();
        if (const auto sink = connection->AudioSink()) sink->Object().Destroy();
        connection->Object().Destroy();
    }
    peerUuidToConnection.erase(peerUuid);
    unconnected.erase(peerUuid);
}

}  // namespace Vorn::Voip
