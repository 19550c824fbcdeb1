#pragma once

#include "vorn/samples/social/menu/social_menu.h"
#include "vorn/samples/social/peers/peers_panel_control.h"

namespace Vorn::Samples {

/// Lists the peers of the room, the local one first. It belongs below a `SocialMenu`, and disables itself elsewhere.
class PeersPanelController final : public Component {
public:
    Ref<Transform> controlsRoot;
    Ref<SceneObject> peersListPanel;
    Ref<SceneObject> noRoomMessagePanel;
    ObjectTemplate controlTemplate;  ///< Its root carries a `PeersPanelControl`.

    void UpdatePeers();
    void RoomClient_OnPeer(const Rooms::IPeer& /*peer*/) { UpdatePeers(); }

private:
    void OnCreate() override { mainMenu = Object().FindInAncestors<SocialMenu>(); }
    void OnEnable() override;
    void OnDisable() override;

    void OnJoinedRoom(const Rooms::IRoom& /*room*/) { UpdatePeers(); }

    Ref<SocialMenu> mainMenu;
    Ref<PeersPanelControl> meControl;
    std::vector<Ref<PeersPanelControl>> controls;
};

}  // namespace Vorn::Samples
