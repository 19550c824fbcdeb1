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
    // Leaving takes the indicator with it (the spawner destroys what belongs to a room left), so coming back needs
    // another.
    if (room.UUID().empty()) roomUUID.clear();
    if (!networkScene || !socialMenu || room.UUID().empty() || room.UUID() == roomUUID) return;
    roomUUID = room.UUID();

    auto* spawner = NetworkSpawner::FindNetworkSpawner(*networkScene);
    if (!spawner) return ReportMissing(*this, "NetworkSpawner");
    if (auto* indicator = spawner->SpawnPersistent(indicatorTemplate).Find<ISocialMenuBindable>()) {
        indicator->Bind(*socialMenu);
    }
}

}  // namespace Vorn::Samples
