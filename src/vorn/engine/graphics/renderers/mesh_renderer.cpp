/*
 * Turns a mesh, a material and an object's pose into one draw, and offers helpers that add such an
 * object as a child. The draw holds plain pointers, so the renderer must keep its mesh and
 * material until the draw has been used.
 */
#include "vorn/engine/graphics/renderers/mesh_renderer.h"

#include "vorn/engine/core/scene/scene_object.h"

namespace Vorn::Engine {

void MeshRenderer::Emit(const Viewpoint& /*viewpoint*/, std::vector<Draw>& draws) {
    draws.push_back({mesh.get(), material.get(), GetTransform().LocalToWorld()});
}

MeshRenderer& AddShape(SceneObject& parent, std::string name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, const Vector3& position, const Quaternion& rotation) {
    auto& child = parent.AddChild(std::move(name));
    child.layer = parent.layer;
    child.GetTransform().SetLocalPose(position, rotation);
    auto& renderer = child.Add<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.material = std::move(material);
    return renderer;
}

MeshRenderer& AddShape(SceneObject& parent, std::string name, MeshData shape, Material look, const Vector3& position,
                       const Quaternion& rotation) {
    // Each call makes a new mesh and material, so changing them leaves other shapes alone.
    return AddShape(parent, std::move(name), MakeMesh(std::move(shape)), MakeMaterial(std::move(look)), position,
                    rotation);
}

}  // namespace Vorn::Engine
