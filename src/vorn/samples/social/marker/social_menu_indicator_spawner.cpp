#include "vorn/samples/social/marker/social_menu_indicator_spawner.h"

#include <fmt/core.h>

#include "vorn/networking/ids/id_generator.h"
#include "vorn/samples/objects/spawning/network_spawner.h"
#include "vorn/samples/social/marker/social_menu_bindable.h"
#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples {

Messaging::NetworkId SocialMenuIndicatorSpawner::IndicatorId(std::string_view room, std::string_view peer) {
    return Messaging::IdGenerator::GenerateFromName(fmt::format("menu-marker:{}:{}", room, peer));
}

void SocialMenuIndicatorSpawner::OnFirstFrame() {
    auto* client = FindRoomClientOrReport(*this, socialMenu);
    if (!client) return;
    roomClient = client;
    networkScene = socialMenu->NetworkScene();
    client->OnJoinedRoom.AddListener(this, &SocialMenuIndicatorSpawner::OnJoinedRoom);
    client->OnLeavingRoom.AddListener(this, &SocialMenuIndicatorSpawner::OnLeavingRoom);
    // While a room is entered its peers come one by one, so what they change is applied once they all have.
    client->OnPeerAdded.AddListener(this, [this](const Rooms::IPeer&) { PresenceChanged(); });
    client->OnPeerRemoved.AddListener(this, [this](const Rooms::IPeer&) { PresenceChanged(); });
    // An update may bring back the record of one who is gone, from a member who had not seen it go.
    client->OnRoomUpdated.AddListener(this, [this](const Rooms::IRoom&) { Prune(); });
}

void SocialMenuIndicatorSpawner::OnFrame() {
    if (pruneDue) Prune();
}

void SocialMenuIndicatorSpawner::OnJoinedRoom(const Rooms::IRoom& room) {
    if (!networkScene || !socialMenu || room.UUID().empty()) return;
    NetworkSpawner* spawner = Spawner();
    if (!spawner) return ReportMissing(*this, "NetworkSpawner");

    // Ahead of the room's records, which come right after, so that this peer's own is never made as another's.
    const auto id = IndicatorId(room.UUID(), roomClient->Me().UUID());
    if (!spawner->Find(id)) {  // Else the same room again, or brought back with it.
        SceneObject& indicator = spawner->SpawnPersistent(indicatorTemplate, id);
        if (auto* bindable = indicator.Find<ISocialMenuBindable>()) bindable->Bind(*socialMenu);
    }
    Prune();
}

void SocialMenuIndicatorSpawner::OnLeavingRoom(const Rooms::IRoom& room) {
    if (NetworkSpawner* spawner = Spawner()) spawner->Remove(IndicatorId(room.UUID(), roomClient->Me().UUID()));
}

void SocialMenuIndicatorSpawner::PresenceChanged() {
    present.clear();
    pruneDue = true;
}

void SocialMenuIndicatorSpawner::Prune() {
    pruneDue = false;
    NetworkSpawner* spawner = Spawner();
    if (spawner && roomClient->JoinedRoom()) spawner->Prune(TakesOutOthers());
}

/// The first time it is found, it is told which indicators stand.
NetworkSpawner* SocialMenuIndicatorSpawner::Spawner() {
    NetworkSpawner* spawner = networkScene ? NetworkSpawner::FindNetworkSpawner(*networkScene) : nullptr;
    if (spawner && spawner != filtered.Get()) {
        spawner->FilterRecords(indicatorTemplate,
                               [self = Ref(*this)](Messaging::NetworkId id) { return !self || self->Stands(id); });
        filtered = spawner;
    }
    return spawner;
}

bool SocialMenuIndicatorSpawner::Stands(Messaging::NetworkId id) {
    if (!roomClient) return true;
    const std::string& room = roomClient->Room().UUID();
    if (present.empty() || presentRoom != room) {
        present = {IndicatorId(room, roomClient->Me().UUID())};
        for (const auto& peer : roomClient->Peers()) present.insert(IndicatorId(room, peer->UUID()));
        presentRoom = room;
    }
    return present.contains(id);
}

/// One member is enough, and the one with the least uuid is the one that all of them agree on.
bool SocialMenuIndicatorSpawner::TakesOutOthers() const {
    const std::string& me = roomClient->Me().UUID();
    return std::ranges::none_of(roomClient->Peers(), [&](const auto& peer) { return peer->UUID() < me; });
}

}  // namespace Vorn::Samples
