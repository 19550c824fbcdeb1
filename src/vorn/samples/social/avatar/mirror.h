#pragma once

#include "vorn/avatars/avatar_manager.h"
#include "vorn/engine/core/system/application.h"
#include "vorn/engine/graphics/resources/texture.h"
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/engine/graphics/view/command_buffer.h"
#include "vorn/engine/ui/canvas/images.h"

namespace Vorn::Samples::Social {

/// Shows the main camera a reflection in the `RawImage` on its object, whose canvas needs a `CanvasScaler`.
///
/// A camera one metre behind the image looks out through it along the reflected line of sight, and sees from half a
/// metre behind it on. The picture is a camera's, so the image swaps left and right with its `uv`. It is transparent
/// where nothing is drawn, the sky included.
class Mirror final : public Component {
public:
    enum class RenderMode {
        None,        ///< Whatever was drawn last; at first, every layer.
        AvatarOnly,  ///< The local avatar alone.
        Layers,
    };

    struct Config {
        float resolutionMultiplier = 1;  ///< Of the canvas scaler's pixels per unit.
        RenderMode renderMode = RenderMode::None;
        LayerMask layers = 0;
    };

    struct PlatformConfig {
        RuntimePlatform platform{};
        Config config;
    };

    Config defaultConfig;
    std::vector<PlatformConfig> platformConfigs;  ///< The first for the running platform replaces `defaultConfig`.

private:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnDestroy() override;

    const Config& GetConfig() const;

    // Each of these tells whether there is a picture to draw.
    bool PrepareCamera(const Config& config);
    bool Render(const Config& config);
    bool RenderAvatar();

    void RenderLayers(const Config& config) const;
    void AimCamera(const Vector3& viewer) const;
    const std::shared_ptr<RenderTexture>& RequireTex(PixelSize size);

    Ref<Camera> mirrorCamera;
    Ref<RawImage> image;
    Ref<Avatars::AvatarManager> avatarManager;
    std::shared_ptr<RenderTexture> renderTexture;
    std::vector<Renderer*> renderers;  ///< Kept for its memory only.
    std::shared_ptr<CommandBuffer> commandBuffer = std::make_shared<CommandBuffer>();
};

}  // namespace Vorn::Samples::Social
