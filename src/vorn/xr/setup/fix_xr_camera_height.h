#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/engine/graphics/view/camera.h"

namespace Vorn {

/// Keeps its object's local height at minus the camera's, so that a camera below it stays at one level.
class FixXRCameraHeight final : public Component {
public:
    Ref<Camera> XRCamera;

private:
    void OnFrame() override {
        const Vector3 position = GetTransform().LocalPosition();
        GetTransform().SetLocalPosition({position.x, -XRCamera->GetTransform().LocalPosition().y, position.z});
    }
};

}  // namespace Vorn
