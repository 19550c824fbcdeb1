/*
 * Finds the menu's network scene and room client on demand, places the menu relative to the
 * camera, and announces its opening and closing.
 */
#include "vorn/samples/social/menu/social_menu.h"

#include "vorn/engine/graphics/view/camera.h"

namespace Vorn::Samples {

Messaging::NetworkScene* SocialMenu::NetworkScene() {
    if (networkSceneOverride) return networkSceneOverride.Get();
    // A failed search is not remembered: while there is no scene, each call looks again.
    if (!networkScene) networkScene = Messaging::NetworkScene::FindNetworkScene(*this);
    return networkScene.Get();
}

Rooms::RoomClient* SocialMenu::RoomClient() {
    if (!roomClient) {
        if (const auto* router = NetworkScene()) roomClient = router->Object().Find<Rooms::RoomClient>();
    }
    return roomClient.Get();
}

void SocialMenu::Request() {
    if (const Camera* camera = Camera::Main()) {
        const Transform& eyes = camera->GetTransform();
        // The pose is set before activation, so that listeners to the opening find the menu in
        // place.
        GetTransform().SetPose(eyes.PointToWorld(spawnRelativeTransform->LocalPosition()),
                               eyes.Rotation() * spawnRelativeTransform->LocalRotation());
    }
    Object().SetActive(true);
}

void SocialMenu::Enter(State next) {
    // Stored before the event, so a listener that reads `state` sees the new value.
    state = next;
    OnStateChange.Raise(*this, next);
}

}  // namespace Vorn::Samples
