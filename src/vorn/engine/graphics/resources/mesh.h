#pragma once

#include <array>
#include <memory>
#include <vector>

#include "vorn/engine/core/math/color.h"
#include "vorn/engine/core/math/shapes.h"
#include "vorn/engine/graphics/resources/resource.h"

namespace Vorn::Engine {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color;
};

/// How much a vertex follows each of up to four bones. The weights add up to 1.
struct BoneWeights {
    std::array<std::uint8_t, 4> bones{};
    std::array<float, 4> weights{1};
};

/// Triangles as a plain value, for building shapes. A triangle's front is the side from which it runs clockwise.
///
///     MeshData table = Primitives::Box({1, 0.05F, 1}).Moved({0, 0.7F, 0});
///     table.Append(Primitives::Cylinder(0.05F, 0.7F).Painted(steel).Moved({0, 0.35F, 0}));
struct MeshData {
    /// Keeps the memory, for meshes that are rewritten every frame.
    void Clear();

    /// The corners run clockwise.
    void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    MeshData& Append(const MeshData& other);

    /// Scaled, then turned, then moved. A mirrored shape still faces outward.
    [[nodiscard]] MeshData Moved(const Vector3& position, const Quaternion& rotation = {},
                                 const Vector3& scale = Vector3(1)) const;
    [[nodiscard]] MeshData Painted(const Color& color) const;

    /// With the texture coordinates squeezed into one rectangle of an atlas.
    [[nodiscard]] MeshData Mapped(const Vector2& uvMin, const Vector2& uvMax) const;

    /// With every vertex following one bone.
    [[nodiscard]] MeshData BoundTo(std::uint8_t bone) const;

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  ///< Three to a triangle.
    std::vector<BoneWeights> skin;       ///< By vertex; those beyond its end follow bone 0.
};

/// Triangles that can be drawn. Shared through `std::shared_ptr`.
class Mesh final : public Resource {
public:
    explicit Mesh(MeshData data = {}) : data(std::move(data)) {}

    const MeshData& Data() const { return data; }

    /// For changing or replacing the triangles, as often as every frame. Ask anew for each change.
    MeshData& Edit() {
        Revise();
        return data;
    }

    const Bounds& GetBounds() const;

private:
    MeshData data;
    mutable Bounds bounds;
    mutable std::uint64_t boundsRevision = 0;
};

inline std::shared_ptr<Mesh> MakeMesh(MeshData data = {}) {
    return std::make_shared<Mesh>(std::move(data));
}

/// Turns normals as `transform` turns surfaces, but does not keep their length.
glm::mat3 NormalMatrix(const Matrix4& transform);

/// Whether `transform` makes clockwise triangles run the other way.
bool IsMirroring(const Matrix4& transform);

}  // namespace Vorn::Engine
