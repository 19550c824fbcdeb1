/*
 * Joins, transforms and measures triangle lists. Moved, Painted, Mapped and BoundTo leave their
 * source alone and return a changed copy, so calls can be chained, while Append and AddQuad grow
 * the mesh in place. Whatever joins or mirrors must keep the indices pointing at the right
 * vertices and the triangles clockwise.
 */
#include "vorn/engine/graphics/resources/mesh.h"

#include <glm/common.hpp>
#include <glm/matrix.hpp>

namespace Vorn::Engine {

void MeshData::Clear() {
    vertices.clear();
    indices.clear();
    skin.clear();
}

void MeshData::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    // Two triangles that share the diagonal from a to c. After 8 vertices they are 8, 9, 10 and 8,
    // 10, 11.
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

MeshData& MeshData::Append(const MeshData& other) {
    // Growing the vectors while reading from them would invalidate the iterators, so a mesh is
    // appended to itself by way of a copy.
    if (&other == this) return Append(MeshData(other));
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    // The other mesh counts from its own first vertex: after 4 vertices here, its index 2 becomes
    // 6.
    for (const auto index : other.indices) indices.push_back(first + index);
    if (!other.skin.empty()) {
        // Fills up the entries missing here, or the other's would land on the wrong vertices.
        skin.resize(first);
        skin.insert(skin.end(), other.skin.begin(), other.skin.end());
    }
    return *this;
}

MeshData MeshData::Moved(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const {
    const Matrix4 transform = PoseMatrix(position, Normalized(rotation), scale);
    const auto normalMatrix = NormalMatrix(transform);
    MeshData moved = *this;
    for (auto& vertex : moved.vertices) {
        vertex.position = Vector3(transform * Vector4(vertex.position, 1));
        vertex.normal = Normalized(normalMatrix * vertex.normal);
    }
    if (IsMirroring(transform)) {
        // Mirroring reverses the winding; swapping two corners turns it back, so 0, 1, 2 becomes
        // 0, 2, 1.
        for (std::size_t i = 2; i < indices.size(); i += 3) std::swap(moved.indices[i - 1], moved.indices[i]);
    }
    return moved;
}

MeshData MeshData::Painted(const Color& color) const {
    MeshData painted = *this;
    for (auto& vertex : painted.vertices) vertex.color = color;
    return painted;
}

MeshData MeshData::Mapped(const Vector2& uvMin, const Vector2& uvMax) const {
    MeshData mapped = *this;
    // Between 0.5 and 1, a coordinate of 0.5 becomes 0.75. Those outside 0 to 1 land outside the
    // rectangle.
    for (auto& vertex : mapped.vertices) vertex.uv = glm::mix(uvMin, uvMax, vertex.uv);
    return mapped;
}

MeshData MeshData::BoundTo(std::uint8_t bone) const {
    MeshData bound = *this;
    bound.skin.assign(vertices.size(), {.bones = {bone}});
    return bound;
}

const Bounds& Mesh::GetBounds() const {
    // The cached revision starts at 0 and the mesh's at 1, so the first call computes. Changes
    // made later through a reference kept from an earlier Edit go unnoticed.
    if (boundsRevision == Revision()) return bounds;
    Vector3 low = data.vertices.empty() ? Vector3() : data.vertices.front().position;
    Vector3 high = low;
    for (const auto& vertex : data.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    boundsRevision = Revision();
    return bounds = {.center = (low + high) / 2.0F, .extents = (high - low) / 2.0F};
}

glm::mat3 NormalMatrix(const Matrix4& transform) {
    // The cofactors: the inverse transpose but for a factor, which is there even when a scale is zero.
    const glm::mat3 m(transform);
    const glm::mat3 cofactors(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    // The size only keeps the numbers moderate. Its sign matters: a mirroring makes the cofactors
    // point the normals inward, and the negative divisor turns them back.
    const float size = glm::length(cofactors[0]) + glm::length(cofactors[1]) + glm::length(cofactors[2]);
    return size > 0 ? cofactors / (IsMirroring(transform) ? -size : size) : glm::mat3();
}

bool IsMirroring(const Matrix4& transform) {
    return glm::determinant(glm::mat3(transform)) < 0;
}

}  // namespace Vorn::Engine
