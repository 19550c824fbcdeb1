#pragma once

#include <map>

#include "vorn/samples/social/menu/social_menu.h"

namespace Vorn::Samples {

/// Spawns a persistent indicator for the menu in each room that is joined, and one only: the network spawner puts a
/// room's indicator away when the peer leaves and brings it back, still bound to the menu, when the peer returns, so
/// a room holds one indicator for each peer that was in it. Only the current room's indicator sends. It belongs on an
/// object that is active while the menu is closed.
class SocialMenuIndicatorSpawner final : public Component {
public:
    Ref<SocialMenu> socialMenu;
    ObjectTemplate indicatorTemplate;  ///< In the spawner's catalogue, with an `ISocialMenuBindable` on its root.

private:
    void OnFirstFrame() override;
    void OnJoinedRoom(const Rooms::IRoom& room);

    Ref<Messaging::NetworkScene> networkScene;
    /// The network id of the indicator spawned in each room, by the room's uuid, for as long as the spawner keeps it.
    std::map<std::string, Messaging::NetworkId> indicators;
};

}  // namespace Vorn::Samples
