/*
 * Builds shapes from grids of vertices that Sheet joins into triangles. Round shapes list the
 * rings of a profile, which Spin turns around y; boxes build one face towards -z, which SixFaces
 * turns to each side. Sheet alone decides the winding, so its callers must place columns to the
 * right and rows upward as seen from the front. For round shapes this means that a profile runs
 * from bottom to top, or from the rim inward for a disc that faces up.
 */
#include "vorn/engine/graphics/resources/primitives.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace Vorn::Engine::Primitives {
namespace {

/// A point of a profile that is spun around y; x is the distance from the axis.
struct Ring {
    Vector2 point;
    // In the same plane as the point: x leads away from the axis, y up.
    Vector2 normal;
};

float Fraction(int part, int whole) {
    return static_cast<float>(part) / static_cast<float>(whole);
}

/// A sheet of cells whose columns run right and whose rows run up, as seen from the front.
template <class VertexAt>
MeshData Sheet(int columns, int rows, const VertexAt& vertexAt) {
    // Neighbouring cells share vertices, so there is one more line of them each way than there are
    // cells.
    MeshData mesh;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) mesh.vertices.push_back(vertexAt(column, row));
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Vertices lie row by row. With 2 columns, the cell at column 1, row 1 has low = 1 * 3
            // + 1 = 4 and high = 7, giving the clockwise triangles 4, 7, 8 and 4, 8, 5.
            const std::uint32_t low = row * (columns + 1) + column;
            const std::uint32_t high = low + columns + 1;
            mesh.indices.insert(mesh.indices.end(), {low, high, high + 1, low, high + 1, low + 1});
        }
    }
    return mesh;
}

MeshData Spin(const std::vector<Ring>& rings, int segments) {
    if (rings.size() < 2 || segments < 3) throw std::invalid_argument("A round shape needs 2 rings and 3 segments.");
    // Measures the way along the profile up to each ring, so that the texture is spread by length
    // and not by ring count.
    std::vector<float> along{0};
    for (std::size_t i = 1; i < rings.size(); ++i) {
        along.push_back(along.back() + glm::distance(rings[i - 1].point, rings[i].point));
    }
    return Sheet(segments, static_cast<int>(rings.size()) - 1, [&](int column, int row) {
        // The last column lies where the first does, but with u at 1 instead of 0. Sharing those
        // vertices would squeeze the whole texture backwards into the last segment.
        const float u = Fraction(column, segments);
        // Starts at -z, passes +x at a quarter and reaches +z at half, where the middle of the
        // texture belongs.
        const Vector3 outward(std::sin(2 * Pi * u), 0, -std::cos(2 * Pi * u));
        const auto& [point, normal] = rings[row];
        return Vertex{.position = outward * point.x + Axis::Up * point.y,
                      .normal = outward * normal.x + Axis::Up * normal.y,
                      .uv = {u, along.back() > 0 ? along[row] / along.back() : 0}};
    });
}

/// Angles rise from the outward direction.
void AddArc(std::vector<Ring>& rings, const Vector2& center, float radius, float from, float to, int steps) {
    // Both ends are included, so there is one ring more than there are steps.
    for (int step = 0; step <= steps; ++step) {
        const float angle = Radians(Lerp(from, to, Fraction(step, steps)));
        const Vector2 normal(std::cos(angle), std::sin(angle));
        rings.push_back({center + normal * radius, normal});
    }
}

/// Joins six faces, each built facing -z by `makeFace` from the box's size as that face sees it.
template <class MakeFace>
MeshData SixFaces(const Vector3& size, const MakeFace& makeFace) {
    MeshData mesh;
    for (const Vector3& turn : {Vector3(0), {0, 90, 0}, {0, 180, 0}, {0, 270, 0}, {90, 0, 0}, {270, 0, 0}}) {
        const Quaternion rotation = Euler(turn);
        // Turning the size back gives it along the face's own axes, where signs may flip, hence
        // the absolute value. A box of (1, 2, 3) turned by 90 degrees around y is seen as (3, 2,
        // 1).
        mesh.Append(makeFace(glm::abs(Inverse(rotation) * size)).Moved({}, rotation));
    }
    return mesh;
}

MeshData RoundedFace(const Vector3& size, float radius) {
    // A face takes half of each edge's bend, in these many steps.
    constexpr int Steps = 3;
    // The centre of the sphere that rounds a corner, as a distance from the middle. It must not be
    // negative, which RoundedBox ensures by limiting the radius.
    const Vector3 core = size / 2.0F - radius;
    const auto side = [](int line) { return line <= Steps ? -1.0F : 1.0F; };
    const auto slope = [](int line) {
        return std::tan(Pi / 4 * Fraction(line <= Steps ? line - Steps : line - Steps - 1, Steps));
    };
    return Sheet(2 * Steps + 1, 2 * Steps + 1, [&](int column, int row) {
        const Vector3 corner = core * Vector3(side(column), side(row), -1);
        const Vector3 outward(slope(column), slope(row), -1);
        const Vector3 normal = Normalized(outward);
        return Vertex{.position = corner + normal * radius,
                      .normal = normal,
                      .uv = Vector2(corner + outward * radius) / Vector2(size) + 0.5F};
    });
}

}  // namespace

MeshData Quad(const Vector2& size) {
    return Sheet(1, 1, [&](int column, int row) {
        const Vector2 uv(column, row);
        return Vertex{.position = {(uv - 0.5F) * size, 0}, .normal = -Axis::Forward, .uv = uv};
    });
}

MeshData Disc(float radius, int segments) {
    // Made with radius 1 first, so that positions from -1 to 1 map straight to texture coordinates
    // from 0 to 1 before the scaling.
    MeshData disc = Spin({{{1, 0}, {0, 1}}, {{0, 0}, {0, 1}}}, segments);
    for (auto& vertex : disc.vertices) {
        vertex.uv = Vector2(vertex.position.x, vertex.position.z) / 2.0F + 0.5F;
        vertex.position *= radius;
    }
    return disc;
}

MeshData Box(const Vector3& size) {
    return SixFaces(size, [](const Vector3& seen) { return Quad(Vector2(seen)).Moved({0, 0, -seen.z / 2}); });
}

MeshData RoundedBox(const Vector3& size, float radius) {
    // At most half the shortest side: for a box of (1, 1, 0.2), a radius of 0.3 becomes 0.1.
    radius = std::min({radius, size.x / 2, size.y / 2, size.z / 2});
    return SixFaces(size, [radius](const Vector3& seen) { return RoundedFace(seen, radius); });
}

MeshData Sphere(float radius, int segments) {
    std::vector<Ring> rings;
    // Half a turn takes half the segments, rounded up: 32 give 16 steps of 11.25 degrees, as fine
    // as around the axis.
    AddArc(rings, {}, radius, -90, 90, (segments + 1) / 2);
    return Spin(rings, segments);
}

MeshData Capsule(float radius, float height, int segments) {
    // A height below twice the radius leaves no shaft, and the result is a sphere of the full
    // radius.
    const float halfShaft = std::max(height / 2 - radius, 0.0F);
    std::vector<Ring> rings;
    AddArc(rings, {0, -halfShaft}, radius, -90, 0, (segments + 3) / 4);
    // Begins with the same outward normal that the lower arc ends with, so the shaft between them
    // is straight and joins smoothly.
    AddArc(rings, {0, halfShaft}, radius, 0, 90, (segments + 3) / 4);
    return Spin(rings, segments);
}

MeshData Cylinder(float radius, float height, int segments) {
    return Cone(radius, height, radius, segments);
}

MeshData Cone(float radius, float height, float topRadius, int segments) {
    MeshData mesh = Lathe(std::array{Vector2(radius, -height / 2), Vector2(topRadius, height / 2)}, segments);
    // The caps have vertices of their own, which keeps the rim sharp. This one is turned over to
    // face down; an end without a radius needs none.
    if (radius > 0) mesh.Append(Disc(radius, segments).Moved({0, -height / 2, 0}, Euler(0, 0, 180)));
    if (topRadius > 0) mesh.Append(Disc(topRadius, segments).Moved({0, height / 2, 0}));
    return mesh;
}

MeshData Torus(float radius, float tubeRadius, int segments) {
    std::vector<Ring> rings;
    // A full circle that starts and ends at the side nearest the axis. Its steps are fixed at 16;
    // `segments` counts only those around y.
    AddArc(rings, {radius, 0}, tubeRadius, -180, 180, DefaultSegments / 2);
    return Spin(rings, segments);
}

MeshData Lathe(std::span<const Vector2> profile, int segments) {
    std::vector<Ring> rings;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        // An end of the profile has one neighbour, so the point itself stands in for the other and
        // adds no direction.
        const Vector2& before = profile[i > 0 ? i - 1 : i];
        const Vector2& after = profile[std::min(i + 1, profile.size() - 1)];
        const Vector2 tangent = Normalized(profile[i] - before) + Normalized(after - profile[i]);
        // The tangent turned a quarter clockwise: straight up (0, 1) becomes outward (1, 0). A
        // profile from top to bottom would get normals that point inward.
        rings.push_back({profile[i], Normalized(Vector2(tangent.y, -tangent.x))});
    }
    return Spin(rings, segments);
}

}  // namespace Vorn::Engine::Primitives
