#pragma once

#include <string>

#include "vorn/engine/graphics/renderers/renderer.h"

namespace Vorn::Engine {

/// Draws a mesh at its object's pose.
class MeshRenderer final : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;

    void Emit(const Viewpoint& viewpoint, std::vector<Draw>& draws) override;
};

/// Adds a child that shows `mesh`, at a local pose and on its parent's layer.
MeshRenderer& AddShape(SceneObject& parent, std::string name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, const Vector3& position = {},
                       const Quaternion& rotation = {});

/// The same with a mesh and a material of its own:
///
///     AddShape(table, "Ball", Primitives::Sphere(0.1F), {.color = Color::Hex(0xE8743B)}, {0, 0.8F, 0});
MeshRenderer& AddShape(SceneObject& parent, std::string name, MeshData shape, Material look,
                       const Vector3& position = {}, const Quaternion& rotation = {});

}  // namespace Vorn::Engine
