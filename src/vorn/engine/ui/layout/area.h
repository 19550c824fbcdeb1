#pragma once

#include <glm/common.hpp>

#include "vorn/engine/core/math/math.h"

namespace Vorn::Engine {

/// An upright rectangle in a plane, with x to the right and y up.
struct Area {
    /// An area of that size about the origin.
    static Area Centered(const Vector2& size) { return {-size / 2.0F, size / 2.0F}; }

    Vector2 Size() const { return max - min; }
    bool IsEmpty() const { return !(min.x < max.x && min.y < max.y); }

    /// The border counts as inside.
    bool Contains(const Vector2& point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }

    /// (0, 0) gives the bottom left corner and (1, 1) the top right one.
    Vector2 PointAt(const Vector2& fraction) const { return min + Size() * fraction; }
    Vector2 FractionOf(const Vector2& point) const { return (point - min) / Size(); }

    Area Grown(const Vector2& amount) const { return {min - amount, max + amount}; }
    Area Within(const Area& other) const { return {glm::max(min, other.min), glm::min(max, other.max)}; }

    /// An area of `size` that shares its `anchor` point with this one.
    Area Pin(const Vector2& size, const Vector2& anchor) const {
        const Vector2 corner = PointAt(anchor) - size * anchor;
        return {corner, corner + size};
    }

    bool operator==(const Area&) const = default;

    Vector2 min;
    Vector2 max;
};

/// Points of an area, as fractions of its size.
namespace Anchor {

inline constexpr Vector2 TopLeft{0, 1};
inline constexpr Vector2 Top{0.5F, 1};
inline constexpr Vector2 TopRight{1, 1};
inline constexpr Vector2 Left{0, 0.5F};
inline constexpr Vector2 Center{0.5F, 0.5F};
inline constexpr Vector2 Right{1, 0.5F};
inline constexpr Vector2 BottomLeft{0, 0};
inline constexpr Vector2 Bottom{0.5F, 0};
inline constexpr Vector2 BottomRight{1, 0};

}  // namespace Anchor

}  // namespace Vorn::Engine
