#pragma once

#include "vorn/engine/ui/controls/button.h"
#include "vorn/samples/social/scenes/room_scene_manager.h"

namespace Vorn::Samples {

/// Makes the button on its object, or the nearest above, take the room to a scene.
class SelectSceneControl final : public Component {
public:
    std::string sceneName;

    void Switch() const { RoomSceneManager::ChangeScene(*this, sceneName); }

private:
    void OnFirstFrame() override {
        Ref(Object().FindInAncestors<Button>())->onClick.AddListener(this, &SelectSceneControl::Switch);
    }
};

}  // namespace Vorn::Samples
