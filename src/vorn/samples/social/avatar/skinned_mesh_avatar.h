#pragma once

#include "vorn/engine/graphics/renderers/skinned_mesh_renderer.h"

namespace Vorn::Samples {

/// Puts the skin of the `TexturedAvatar` on its object onto a skinned mesh.
class SkinnedMeshAvatar final : public Component {
public:
    Ref<SkinnedMeshRenderer> skinnedMeshRenderer;

private:
    void OnCreate() override;

    void OnSkinUpdated(const std::shared_ptr<Texture>& texture);
};

}  // namespace Vorn::Samples
