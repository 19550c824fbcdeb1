/*
 * Gives a renderer a material of its own on demand, and keeps it listed on the current stage while
 * it is enabled.
 */
#include "vorn/engine/graphics/renderers/renderer.h"

#include "vorn/engine/graphics/view/stage.h"

namespace Vorn::Engine {

const std::shared_ptr<Material>& Renderer::OwnMaterial() {
    // The weak pointer knows the last copy made here, so assigning another material leads to a new
    // copy.
    if (!material || material != ownMaterial.lock()) {
        material = MakeMaterial(material ? *material : Material());
        ownMaterial = material;
    }
    return material;
}

void Renderer::OnEnable() {
    Stage::Current().Add(*this);
}

void Renderer::OnDisable() {
    Stage::Current().Remove(*this);
}

}  // namespace Vorn::Engine
