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
    if (!client) throw std::logic_error("A voice manager needs a room client on its own object or above it.");
    client->OnJoinedRoom.AddListener(this, &VoipPeerConnectionManager::OnJoinedRoom);
    client->OnPeerRemoved.AddListener(this, &VoipPeerConnectionManager::OnPeerRemoved);
    client->OnRoomUpdated.AddListener(this, &VoipPeerConnectionManager::UpdateIceServerCollection);
}

void VoipPeerConnectionManager::OnJoinedRoom(const IRoom& room) {
    UpdateIceServerCollection(room);
    for (const auto& peer : client->Peers()) {
        if (!GetPeerConnection(peer->UUID())) RequestPeerConnection(*peer);
    }
}

void VoipPeerConnectionManager::UpdateIceServerCollection(const IRoom& room) {
    const auto text = room["ice-servers"];
    if (!text || text == prevIceServersString) return;
    try {
        FromJsonOverwrite(*text, iceServers);
        prevIceServersString = text;
    } catch (const JsonError& error) {
        // The text itself may hold passwords.
        Log::Error(fmt::format("The room's \"ice-servers\" cannot be read. {}", error.what()));
    }
}

void VoipPeerConnectionManager::RequestPeerConnection(const IPeer& peer) {
    const NetworkId objectid = NetworkScene::GenerateUniqueId();
    logger->Log("CreatePeerConnectionForPeer", objectid, peer.NetworkObjectId());
    CreatePeerConnection(objectid, peer.UUID(), /*polite=*/true);
    context.SendJson(peer.NetworkObjectId(), Message{RequestType, objectid, client->Me().UUID()});
    logger->Log(RequestType, objectid, peer.NetworkObjectId());
}

void VoipPeerConnectionManager::ObeyRequest(const Message& request) {
    if (!client || !client->FindPeer(request.uuid)) {
        return Log::Warning(
            fmt::format("Ignoring a voice connection request of \"{}\", who is not in the room.", request.uuid));
    }
    if (const auto* existing = GetPeerConnection(request.uuid); existing && !YieldsTo(request.uuid, *existing)) return;

    DestroyPeerConnection(request.uuid);
    logger->Log("CreatePeerConnectionForRequest", request.objectid);
    CreatePeerConnection(request.objectid, request.uuid, /*polite=*/false);
}

/// When two peers ask each other at once, both let the request of the lower uuid win. In no other case does a request
/// replace a connection.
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
    auto& sink = object.AddChild("Voip Audio Output + " + peerUuid).Add<VoipAudioSourceOutput>();
    auto& connection = object.Add<VoipPeerConnection>();
    connection.Setup(objectid, peerUuid, polite, iceServers.servers, *audioSource, sink);
    peerUuidToConnection[peerUuid] = connection;
    OnPeerConnection.Raise(connection);
    return connection;
}

void VoipPeerConnectionManager::DestroyPeerConnection(const std::string& peerUuid) {
    if (const auto* connection = GetPeerConnection(peerUuid)) {
        if (const auto sink = connection->AudioSink()) sink->Object().Destroy();
        connection->Object().Destroy();
    }
    peerUuidToConnection.erase(peerUuid);
}

}  // namespace Vorn::Voip
