/*
 * Draws the reflection once per late frame with a camera of its own. The configuration is chosen
 * first, then the camera is aimed and given a texture that fits the image, then the render mode
 * decides what it sees. If either of the last two steps has no picture to offer, the camera does
 * not render in that frame.
 */
#include "vorn/samples/social/avatar/mirror.h"

#include <cmath>

#include "vorn/engine/ui/canvas/canvas.h"

namespace Vorn::Samples::Social {

void Mirror::OnCreate() {
    image = Object().Require<RawImage>();
    mirrorCamera = Object().AddChild("Mirror Camera").Add<Camera>([](Camera& camera) {
        // Disabled, so that it draws only when `OnLateFrame` calls `Render`, after it has been
        // aimed.
        camera.SetEnabled(false);
        camera.clearColor = Colors::Clear;
    });
}

void Mirror::OnLateFrame() {
    const Config& config = GetConfig();
    if (PrepareCamera(config) && Render(config)) mirrorCamera->Render();
}

void Mirror::OnDestroy() {
    if (mirrorCamera) mirrorCamera->Object().Destroy();
}

const Mirror::Config& Mirror::GetConfig() const {
    const auto found = std::ranges::find(platformConfigs, Application::Platform(), &PlatformConfig::platform);
    return found != platformConfigs.end() ? found->config : defaultConfig;
}

bool Mirror::PrepareCamera(const Config& config) {
    const Camera* viewer = Camera::Main();
    if (!viewer) return false;
    AimCamera(viewer->GetTransform().Position());

    const Canvas* canvas = image->GetCanvas();
    const auto* scaler = canvas ? canvas->Object().Find<CanvasScaler>() : nullptr;
    if (!scaler) return false;

    // At 100 pixels per unit and a multiplier of 0.5, an image of 2 by 3 units gets a texture of
    // 100 by 150. If a side rounds to 0 there is no texture, and the frame is skipped.
    const Vector2 pixels = scaler->pixelsPerUnit * config.resolutionMultiplier * image->GetRectangle().Size();
    const auto& texture = RequireTex({static_cast<int>(std::lrint(pixels.x)), static_cast<int>(std::lrint(pixels.y))});
    mirrorCamera->target = texture;
    image->texture = texture;
    return texture != nullptr;
}

// `sight` has unit length, so `distance` is 1 however far away the viewer stands. For a glass at
// the origin that faces along z and a viewer at (3, 0, 4), `sight` is (-0.6, 0, -0.8) and
// `reflected` is (-0.6, 0, 0.8), which puts the camera at (0.6, 0, -0.8). The field of view is set
// so that the image's height just fills it at that distance: a height of 2 gives 90 degrees.
void Mirror::AimCamera(const Vector3& viewer) const {
    const auto [bottomLeft, topLeft, topRight, bottomRight] = image->GetRectangle().WorldCorners();
    const float width = glm::distance(bottomLeft, bottomRight);
    const float height = glm::distance(bottomLeft, topLeft);

    const Transform& glass = GetTransform();
    const Vector3 sight = Normalized(glass.Position() - viewer);
    const Vector3 reflected = glm::reflect(sight, glass.Forward());
    const float distance = glm::length(sight);

    Camera& camera = *mirrorCamera;
    if (distance > 0) camera.GetTransform().SetRotation(LookRotation(reflected, glass.Up()));
    camera.GetTransform().SetPosition(glass.Position() - reflected * distance);
    camera.aspect = width / height;
    camera.fieldOfView = Degrees(2 * std::atan2(height, 2 * distance));
    camera.nearPlane = distance / 2;
}

const std::shared_ptr<RenderTexture>& Mirror::RequireTex(PixelSize size) {
    if (renderTexture && renderTexture->Size() != size) renderTexture.reset();
    if (!renderTexture && size.width > 0 && size.height > 0) {
        renderTexture = World::Current().Use<RenderTexturePool>().Take(size);
    }
    return renderTexture;
}

bool Mirror::Render(const Config& config) {
    if (config.renderMode == RenderMode::AvatarOnly) return RenderAvatar();
    if (config.renderMode == RenderMode::Layers) RenderLayers(config);
    return true;
}

bool Mirror::RenderAvatar() {
    if (!avatarManager) avatarManager = Avatars::AvatarManager::Find(*this);
    // Without a manager the camera still renders, with the mask and buffers it has. Without a
    // local avatar, below, it does not.
    if (!avatarManager) return true;
    const Avatars::Avatar* avatar = avatarManager->LocalAvatar();
    if (!avatar) return false;

    renderers.clear();
    avatar->Object().CollectInSubtree(renderers);
    commandBuffer->Clear();
    for (Renderer* renderer : renderers) commandBuffer->DrawRenderer(*renderer, renderer->material);
    mirrorCamera->commandBuffers = {commandBuffer};
    // With no layer left to draw, the command buffer is the whole picture.
    mirrorCamera->cullingMask = 0;
    return true;
}

void Mirror::RenderLayers(const Config& config) const {
    // Otherwise the avatar's draw commands would stay on after a switch from `AvatarOnly`.
    mirrorCamera->commandBuffers.clear();
    mirrorCamera->cullingMask = config.layers;
}

}  // namespace Vorn::Samples::Social
