#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "vorn/engine/core/scene/scene_object.h"
#include "vorn/engine/graphics/resources/image.h"
#include "vorn/engine/graphics/view/viewpoint.h"

namespace Vorn::Engine {

class CommandBuffer;
class RenderTexture;

/// Looks along its object's forward axis. While enabled it draws every frame, into its target or, if it is the main
/// camera, onto the screen. Screen positions are pixels from the bottom left.
class Camera final : public Component {
public:
    float fieldOfView = 60;  ///< From the bottom of the picture to the top.
    float nearPlane = 0.05F;
    float farPlane = 500;
    std::optional<float> aspect;      ///< Width over height; when unset, that of the target or the screen.
    std::optional<Color> clearColor;  ///< What is behind everything; when unset, the sky.
    LayerMask cullingMask = Layers::All;
    std::shared_ptr<RenderTexture> target;
    std::vector<std::shared_ptr<const CommandBuffer>> commandBuffers;

    /// The camera of the user's own view: of those without a target, the one that has been enabled longest. Or null.
    static Camera* Main();

    /// The size of the target, or else of the screen.
    PixelSize PictureSize() const;
    Viewpoint GetViewpoint() const;

    /// The ray that starts on the near plane and passes through a screen position.
    Ray RayThrough(const Vector2& screenPosition) const;

    /// The screen position of a point, with its distance along the forward axis as z.
    Vector3 PointToScreen(const Vector3& world) const;

    /// Draws into the target now, enabled or not. Without a target or a graphics device nothing happens.
    void Render() const;

    /// The same from a viewpoint that is not the camera's own, such as an eye's.
    void Render(const Viewpoint& viewpoint, const RenderTexture& into) const;

    /// What the camera would show in a picture of that size.
    Image Capture(PixelSize size) const;

private:
    void OnEnable() override;
    void OnDisable() override;

    Vector2 HalfSpan(PixelSize size) const;
    Viewpoint ViewpointFor(PixelSize size) const;
};

}  // namespace Vorn::Engine
