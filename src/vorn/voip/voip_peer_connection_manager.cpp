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
    if (!client) Object().ThrowMissing(typeid(RoomClient), " on it or above it");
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
    const auto text = room[Rooms::IceServersKey];
    if (!text || text == prevIceServersString) return;
    // Noted before reading, so that a bad text is reported once and not at every update that still holds it.
    prevIceServersString = text;
    try {
        FromJsonOverwrite(*text, iceServers);
    } catch (const JsonError& error) {
        // The text itself may hold passwords.
        Log::Error(fmt::format("The room's \"ice-servers\" cannot be read. {}", error.what()));
    }
}

void VoipPeerConnectionManager::OnPeerRemoved(const IPeer& peer) {
    DestroyPeerConnection(peer.UUID());
    refused.erase(peer.UUID());
}

void VoipPeerConnectionManager::RequestPeerConnection(const IPeer& peer) {
    if (!HasRoomFor(peer.UUID())) return;
    const NetworkId objectid = NetworkScene::GenerateUniqueId();
    logger->Log("CreatePeerConnectionForPeer", objectid, peer.NetworkObjectId());
    if (!TryToCreatePeerConnection(objectid, peer.UUID(), /*polite=*/true)) return;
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
    if (!HasRoomFor(request.uuid)) return;
    logger->Log("CreatePeerConnectionForRequest", request.objectid);
    TryToCreatePeerConnection(request.objectid, request.uuid, /*polite=*/false);
}

bool VoipPeerConnectionManager::HasRoomFor(const std::string& peerUuid) {
    if (peerUuidToConnection.size() < MostConnections) return true;
    if (refused.insert(peerUuid).second) {
        Log::Warning(
            fmt::format("Refusing a voice connection with \"{:.64}\": a peer keeps at most {} voice connections.",
                        peerUuid, MostConnections));
    }
    return false;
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
    auto& connection = object.Add<VoipPeerConnection>();
    peerUuidToConnection[peerUuid] = connection;  // First, so that a failure below can find what to destroy.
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
}

}  // namespace Vorn::Voip
