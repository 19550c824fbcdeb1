#pragma once

#include "vorn/engine/graphics/renderers/renderer.h"

namespace Vorn::Engine {

/// Draws a mesh whose vertices follow bones, as its `MeshData::skin` says.
class SkinnedMeshRenderer final : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;  ///< In the space of the renderer's object.

    /// Takes the bones' present poses as the ones in which the mesh was modelled. A vertex whose bone is missing
    /// stays where it was modelled.
    void Bind(const std::vector<Ref<Transform>>& transforms);

    void Emit(const Viewpoint& viewpoint, std::vector<Draw>& draws) override;

private:
    struct Bone {
        Ref<Transform> transform;
        Matrix4 fromMesh;
    };

    std::vector<Matrix4> CurrentPose() const;
    void Deform();

    std::vector<Bone> bones;
    Mesh deformed;

    // What `deformed` was made from, so that the pictures of one frame share the work.
    std::vector<Matrix4> pose;
    Ref<Mesh> source;
    std::uint64_t sourceRevision = 0;
};

}  // namespace Vorn::Engine
