/*
 * Copies a room's name, scene and uuid into labels and hands its picture to the preview.
 */
#include "vorn/samples/social/rooms/rooms_menu_info_panel.h"

#include "vorn/samples/social/scenes/room_scene_manager.h"

namespace Vorn::Samples {

void RoomsMenuInfoPanel::Bind(const Rooms::IRoom& args, Rooms::RoomClient& client) {
    Name->text = args.Name();
    // A missing property clears the previous room's text.
    Scene->text = args[RoomSceneManager::NameKey].value_or("");
    ScenePath->text = args[RoomSceneManager::PathKey].value_or("");
    Uuid->text = args.UUID();
    preview.Show(client, args, *PreviewImage);
}

}  // namespace Vorn::Samples
