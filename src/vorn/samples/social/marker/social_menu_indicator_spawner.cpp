#include "vorn/samples/social/marker/social_menu_indicator_spawner.h"

#include "vorn/samples/objects/spawning/network_spawner.h"
#include "vorn/samples/social/marker/social_menu_bindable.h"
#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples {

void SocialMenuIndicatorSpawner::OnFirstFrame() {
    if (auto* client = FindRoomClientOrReport(*this, socialMenu)) {
        networkScene = socialMenu->NetworkScene();
        client->OnJoinedRoom.AddListener(this, &SocialMenuIndicatorSpawner::OnJoinedRoom);
    }
}

void SocialMenuIndicatorSpawner::OnJoinedRoom(const Rooms::IRoom& room) {
    if (!networkScene || !socialMenu || room.UUID().empty()) return;
    auto* spawner = NetworkSpawner::FindNetworkSpawner(*networkScene);
    if (!spawner) return ReportMissing(*this, "NetworkSpawner");

    const auto standing = indicators.find(room.UUID());
    if (standing != indicators.end() && spawner->Find(standing->second)) return;  // Brought back with the room.
    std::erase_if(indicators, [&](const auto& entry) { return !spawner->Holds(entry.second); });

    SceneObject& indicator = spawner->SpawnPersistent(indicatorTemplate);
    if (auto* bindable = indicator.Find<ISocialMenuBindable>()) {
        bindable->Bind(*socialMenu);
        if (const auto id = spawner->IdOf(indicator)) indicators.insert_or_assign(room.UUID(), *id);
    }
}

}  // namespace Vorn::Samples
