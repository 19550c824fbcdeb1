/*
 * Deforms a mesh on the CPU so that its vertices follow bones. Bind records how the mesh lay
 * relative to each bone; each Emit then works out the present pose and rebuilds the deformed mesh
 * only if the pose, the mesh or its revision has changed.
 */
#include "vorn/engine/graphics/renderers/skinned_mesh_renderer.h"

#include <glm/matrix.hpp>

#include "vorn/engine/core/scene/transform.h"

namespace Vorn::Engine {
namespace {

Matrix4 Blend(const std::vector<Matrix4>& pose, const BoneWeights& skin) {
    Matrix4 blend(0);
    for (std::size_t i = 0; i < skin.bones.size(); ++i) {
        if (skin.weights[i] == 0) continue;
        blend += (skin.bones[i] < pose.size() ? pose[skin.bones[i]] : Matrix4()) * skin.weights[i];
    }
    return blend;
}

}  // namespace

void SkinnedMeshRenderer::Bind(const std::vector<Ref<Transform>>& transforms) {
    bones.clear();
    for (const auto& bone : transforms) {
        // Leads from the mesh's space to the bone's as they stand now. Each reference is followed,
        // so all must be alive here.
        bones.push_back({bone, glm::inverse(bone->LocalToWorld()) * GetTransform().LocalToWorld()});
    }
}

void SkinnedMeshRenderer::Emit(const Viewpoint& /*viewpoint*/, std::vector<Draw>& draws) {
    if (!mesh) return;
    auto current = CurrentPose();
    if (current != pose || source.Get() != mesh.get() || sourceRevision != mesh->Revision()) {
        pose = std::move(current);
        source = mesh.get();
        sourceRevision = mesh->Revision();
        Deform();
    }
    draws.push_back({&deformed, material.get(), GetTransform().LocalToWorld()});
}

std::vector<Matrix4> SkinnedMeshRenderer::CurrentPose() const {
    const Matrix4 toMesh = glm::inverse(GetTransform().LocalToWorld());
    std::vector<Matrix4> current;
    for (const auto& [transform, fromMesh] : bones) {
        // Until a bone moves relative to the renderer, the three factors cancel out and its
        // vertices stay put.
        current.push_back(transform ? toMesh * transform->LocalToWorld() * fromMesh : Matrix4());
    }
    return current;
}

void SkinnedMeshRenderer::Deform() {
    // Starts again from the modelled vertices, as deforming the last result would add up from
    // frame to frame. Edit also raises the revision, which marks the result as changed.
    MeshData& data = deformed.Edit() = mesh->Data();
    // Vertices without an entry get the default one, which is bone 0 at full weight.
    data.skin.resize(data.vertices.size());
    for (std::size_t i = 0; i < data.vertices.size(); ++i) {
        const Matrix4 blend = Blend(pose, data.skin[i]);
        Vertex& vertex = data.vertices[i];
        vertex.position = Vector3(blend * Vector4(vertex.position, 1));
        vertex.normal = glm::mat3(blend) * vertex.normal;
    }
}

}  // namespace Vorn::Engine
