#pragma once

#include "vorn/engine/graphics/view/camera.h"
#include "vorn/engine/physics/physics.h"

namespace Vorn::XR {

/// `chosen` when it is set, else the main camera; or null.
Camera* FindCamera(const Ref<Camera>& chosen);

Ray MouseRay(const Camera& camera);

/// What lies under the mouse within 100 m, triggers included.
std::optional<RaycastHit> CastMouseRay(const Camera& camera, LayerMask layers = Layers::Raycastable);

}  // namespace Vorn::XR
