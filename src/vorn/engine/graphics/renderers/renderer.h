#pragma once

#include <memory>
#include <vector>

#include "vorn/engine/core/scene/component.h"
#include "vorn/engine/graphics/resources/material.h"
#include "vorn/engine/graphics/resources/mesh.h"
#include "vorn/engine/graphics/view/viewpoint.h"

namespace Vorn::Engine {

/// One mesh in one material. Both must stay as they are until the picture is drawn; without either, nothing is.
struct Draw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4 transform;  ///< From the mesh's space to the world.
};

/// Something that cameras see while it is enabled, if their culling mask holds its object's layer.
class Renderer : public Component {
public:
    std::shared_ptr<Material> material;  ///< May be shared: a change to it shows on all who use it.
    bool castsShadows = true;

    /// Makes `material` a copy for this renderer alone, unless it is that already, and returns it.
    const std::shared_ptr<Material>& OwnMaterial();

    /// Appends what is to be drawn, once for each picture. The draws that are not opaque keep their order, and are
    /// sorted among other renderers' as one, by the middle of the first. It must not change the scene.
    virtual void Emit(const Viewpoint& viewpoint, std::vector<Draw>& draws) = 0;

protected:
    /// Overrides must call these.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Stage;

    std::weak_ptr<Material> ownMaterial;
    std::size_t stageSlot = 0;
};

}  // namespace Vorn::Engine
