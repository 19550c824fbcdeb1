#pragma once

#include <span>

#include "vorn/engine/graphics/resources/mesh.h"

/// Shapes centred on the origin, in white. Round ones stand along y; a texture wraps once around them, reading
/// rightly from outside, with its middle towards +z.
namespace Vorn::Engine::Primitives {

inline constexpr int DefaultSegments = 32;

/// Flat, and facing -z: one who looks forward sees the texture upright.
MeshData Quad(const Vector2& size = Vector2(1));

/// Flat, and facing up.
MeshData Disc(float radius, int segments = DefaultSegments);

/// Each face shows the whole texture.
MeshData Box(const Vector3& size = Vector3(1));
MeshData RoundedBox(const Vector3& size, float radius);

MeshData Sphere(float radius, int segments = DefaultSegments);

/// `height` includes the two round ends.
MeshData Capsule(float radius, float height, int segments = DefaultSegments);
MeshData Cylinder(float radius, float height, int segments = DefaultSegments);

/// With a `topRadius` the tip is cut off.
MeshData Cone(float radius, float height, float topRadius = 0, int segments = DefaultSegments);

/// Lying flat. `radius` goes to the middle of the tube.
MeshData Torus(float radius, float tubeRadius, int segments = DefaultSegments);

/// A smooth surface made by spinning a profile of (radius, height) points, from bottom to top, around y.
MeshData Lathe(std::span<const Vector2> profile, int segments = DefaultSegments);

}  // namespace Vorn::Engine::Primitives
