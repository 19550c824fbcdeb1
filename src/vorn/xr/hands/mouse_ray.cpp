/*
 * Builds rays from the current mouse position through a camera and casts them into the physics
 * world.
 */
#include "vorn/xr/hands/mouse_ray.h"

#include "vorn/engine/input/input.h"

namespace Vorn::XR {

// The result can be null, so check it before dereferencing it for MouseRay.
Camera* FindCamera(const Ref<Camera>& chosen) {
    return chosen ? chosen.Get() : Camera::Main();
}

Ray MouseRay(const Camera& camera) {
    return camera.RayThrough(Input::Current().MousePosition());
}

std::optional<RaycastHit> CastMouseRay(const Camera& camera, LayerMask layers) {
    constexpr float Reach = 100;
    return Physics::Current().Raycast(MouseRay(camera), Reach, {.layers = layers});
}

}  // namespace Vorn::XR
