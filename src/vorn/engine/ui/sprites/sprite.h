#pragma once

#include <memory>

#include "vorn/engine/graphics/resources/material.h"
#include "vorn/engine/ui/layout/area.h"

namespace Vorn::Engine {

class Figure;

/// A part of a texture. A cheap value, which is empty when default-constructed.
struct Sprite {
    /// The part of `figure` that lies within `bounds`, as a white shape that is sharp at any size. It takes room in
    /// the world's atlas for good, so make it once and keep it.
    static Sprite FromFigure(const Figure& figure, const Area& bounds);

    explicit operator bool() const { return texture != nullptr; }
    bool operator==(const Sprite&) const = default;

    std::shared_ptr<Texture> texture;
    Area uv{{0, 0}, {1, 1}};
    Shading shading = Shading::Unlit;
};

}  // namespace Vorn::Engine
