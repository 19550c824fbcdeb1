#pragma once

#include "vorn/samples/social/menu/social_menu.h"
#include "vorn/samples/social/rooms/browse_menu_control.h"

namespace Vorn::Samples {

/// Lists the published rooms, and asks for them again and again while it is enabled.
class BrowsePanelController final : public Component {
public:
    float roomRefreshInterval = 2;  ///< In seconds of real time.
    Ref<SocialMenu> mainMenu;
    Ref<BrowseMenuControl> joinedControl;  ///< Shows the room that the user is in, while that is listed.
    Ref<Transform> controlsRoot;
    Ref<SceneObject> roomListPanel;
    Ref<SceneObject> noRoomsMessagePanel;
    ObjectTemplate controlTemplate;  ///< Its root carries a `BrowseMenuControl`.

    /// The room with that uuid in the last answer, until the next one comes; or null.
    const Rooms::IRoom* FindRoom(std::string_view uuid) const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    void OnRoomsDiscovered(const Rooms::RoomList& rooms, const Rooms::RoomsDiscoveredRequest& request);
    void OnJoinedRoom(const Rooms::IRoom& room);
    void UpdateAvailableRooms();

    Ref<Rooms::RoomClient> roomClient;
    std::vector<Ref<BrowseMenuControl>> controls;
    Rooms::RoomList lastRoomArgs;
    double nextRoomRefreshTime = -1;
};

}  // namespace Vorn::Samples
