#pragma once

#include "vorn/samples/social/menu/social_menu.h"

namespace Vorn::Samples {

/// Spawns a persistent indicator for the menu in each room that is joined. The spawner destroys it when that room is
/// left, so only the current room's indicator sends. It belongs on an object that is active while the menu is closed.
class SocialMenuIndicatorSpawner final : public Component {
public:
    Ref<SocialMenu> socialMenu;
    ObjectTemplate indicatorTemplate;  ///< In the spawner's catalogue, with an `ISocialMenuBindable` on its root.

private:
    void OnFirstFrame() override;
    void OnJoinedRoom(const Rooms::IRoom& room);

    Ref<Messaging::NetworkScene> networkScene;
    std::string roomUUID;  ///< Of the last room that got an indicator.
};

}  // namespace Vorn::Samples
