#include "vorn/samples/social/rooms/browse_menu_control.h"

#include "vorn/samples/social/scenes/room_scene_manager.h"

namespace Vorn::Samples {

void BrowseMenuControl::Bind(Rooms::RoomClient& client, const Rooms::IRoom& roomInfo) {
    Name->text = roomInfo.Name();
    SceneName->text = roomInfo[RoomSceneManager::NameKey].value_or("");
    preview.Show(client, roomInfo, *ScenePreview);
    OnBind.Raise(client, roomInfo);
}

void BrowseMenuControlJoinButton::Join() const {
    if (roomClient && !joincode.empty()) roomClient->Join(joincode);
}

void BrowseMenuControlJoinButton::OnCreate() {
    // Not only while enabled: a browser that is shown again rebinds its entries before their buttons are enabled.
    browseMenuControl->OnBind.AddListener(this, &BrowseMenuControlJoinButton::OnBind);
}

void BrowseMenuControlJoinButton::OnBind(Rooms::RoomClient& client, const Rooms::IRoom& room) {
    roomClient = client;
    joincode = room.JoinCode();
}

}  // namespace Vorn::Samples
