/*
 * Keeps a room's menu indicators in step with its peers, using ids worked out from the room's and
 * the peer's uuids. Joining collects the ids of those present, spawns and binds this peer's own
 * indicator if it has no record yet, and prunes. Later arrivals and departures update the
 * `present` and departed sets and may leave a prune to the next `OnFrame`. The network spawner
 * consults those sets through two callbacks that `Spawner` installs.
 */
#include "vorn/samples/social/marker/social_menu_indicator_spawner.h"

#include <fmt/core.h>

#include "vorn/networking/ids/id_generator.h"
#include "vorn/samples/objects/spawning/network_spawner.h"
#include "vorn/samples/social/marker/social_menu_bindable.h"
#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples {

Messaging::NetworkId SocialMenuIndicatorSpawner::IndicatorId(std::string_view room, std::string_view peer) {
    // Room "r1" and peer "p1" give the name "menu-marker:r1:p1". Peers agree on an id without
    // exchanging it, so a change to this format parts those that have it from those that don't.
    return Messaging::IdGenerator::GenerateFromName(fmt::format("menu-marker:{}:{}", room, peer));
}

void SocialMenuIndicatorSpawner::OnFirstFrame() {
    auto* client = FindRoomClientOrReport(*this, socialMenu);
    if (!client) return;
    roomClient = client;
    networkScene = socialMenu->NetworkScene();
    client->OnJoinedRoom.AddListener(this, &SocialMenuIndicatorSpawner::OnJoinedRoom);
    client->OnLeavingRoom.AddListener(this, &SocialMenuIndicatorSpawner::OnLeavingRoom);
    client->OnPeerRemoved.AddListener(this, &SocialMenuIndicatorSpawner::Departed);
    client->OnPeerAdded.AddListener(this, &SocialMenuIndicatorSpawner::Returned);
    // An update may bring back the record of one who is gone, from a member who had not seen it go.
    client->OnRoomUpdated.AddListener(this, [this](const Rooms::IRoom&) { Prune(); });
}

void SocialMenuIndicatorSpawner::OnFrame() {
    if (pruneDue) Prune();
}

void SocialMenuIndicatorSpawner::OnJoinedRoom(const Rooms::IRoom& room) {
    FollowRoom();
    present.clear();
    // Without a room uuid `present` stays empty, so no id is claimed.
    if (!networkScene || !socialMenu || room.UUID().empty()) return;
    // Filled before the spawner is fetched and used, because its claim callback reads this set.
    present.insert(IndicatorId(room.UUID(), roomClient->Me().UUID()));
    for (const auto& peer : roomClient->Peers()) present.insert(IndicatorId(room.UUID(), peer->UUID()));
    NetworkSpawner* spawner = Spawner();
    if (!spawner) return ReportMissing(*this, "NetworkSpawner");

    // Ahead of the room's records, which come right after, so that this peer's own is never made as another's. The
    // same room again, or one left and brought back, has its own already, which is recorded again.
    const auto id = IndicatorId(room.UUID(), roomClient->Me().UUID());
    if (!spawner->Record(id)) {
        SceneObject& indicator = spawner->SpawnPersistent(indicatorTemplate, id);
        if (auto* bindable = indicator.Find<ISocialMenuBindable>()) bindable->Bind(*socialMenu);
    }
    Prune();
}

void SocialMenuIndicatorSpawner::OnLeavingRoom(const Rooms::IRoom& room) {
    if (NetworkSpawner* spawner = Spawner()) spawner->Withdraw(IndicatorId(room.UUID(), roomClient->Me().UUID()));
}

void SocialMenuIndicatorSpawner::Departed(const Rooms::IPeer& peer) {
    FollowRoom();
    present.erase(IndicatorId(departedFrom, peer.UUID()));
    // At 1024 ids the oldest leaves both the queue and the set, which must hold the same ids.
    if (departed.size() == MostDeparted) {
        departedIds.erase(departed.front());
        departed.pop_front();
    }
    const auto id = IndicatorId(departedFrom, peer.UUID());
    // An id is queued once. Were it queued twice, evicting the first copy would drop it from the
    // set while the second was still waiting.
    if (departedIds.insert(id).second) departed.push_back(id);
    pruneDue = true;
}

void SocialMenuIndicatorSpawner::Returned(const Rooms::IPeer& peer) {
    FollowRoom();
    const auto id = IndicatorId(departedFrom, peer.UUID());
    present.insert(id);
    // Unless the peer was counted as gone, its arrival changes nothing about which indicators
    // stand, and no prune is needed.
    if (departedIds.erase(id) == 0) return;
    std::erase(departed, id);
    pruneDue = true;
}

void SocialMenuIndicatorSpawner::Prune() {
    pruneDue = false;
    NetworkSpawner* spawner = Spawner();
    if (spawner && roomClient->JoinedRoom()) spawner->Prune(true);
}

/// The first time it is found, it is told which indicators stand.
NetworkSpawner* SocialMenuIndicatorSpawner::Spawner() {
    NetworkSpawner* spawner = networkScene ? NetworkSpawner::FindNetworkSpawner(*networkScene) : nullptr;
    // `filtered` remembers the spawner that was set up last, so repeated calls don't install the
    // callbacks again, but a different spawner gets its own.
    if (spawner && spawner != filtered.Get()) {
        // The spawner may call these after this component has gone. The filter then lets any id
        // stand, and the claim below holds none.
        spawner->FilterRecords(indicatorTemplate,
                               [self = Ref(*this)](Messaging::NetworkId id) { return !self || self->Stands(id); });
        spawner->ClaimIds(indicatorTemplate,
                          [self = Ref(*this)](Messaging::NetworkId id) { return self && self->present.contains(id); });
        filtered = spawner;
    }
    return spawner;
}

bool SocialMenuIndicatorSpawner::Stands(Messaging::NetworkId id) {
    if (!roomClient) return true;
    // The spawner asks when it likes, perhaps before a handler here has noticed a change of room,
    // so the old room's departures are dropped first.
    FollowRoom();
    return !departedIds.contains(id);
}

void SocialMenuIndicatorSpawner::FollowRoom() {
    // Ids are derived from the room's uuid too, so those kept from one room say nothing about the
    // peers of another.
    if (!roomClient || roomClient->Room().UUID() == departedFrom) return;
    departed.clear();
    departedIds.clear();
    departedFrom = roomClient->Room().UUID();
}

}  // namespace Vorn::Samples
