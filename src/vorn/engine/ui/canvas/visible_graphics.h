#pragma once

#include <optional>
#include <vector>

#include "vorn/engine/ui/canvas/graphic.h"

namespace Vorn::Engine {

/// How a graphic comes to appear on its canvas.
struct Appearance {
    bool operator==(const Appearance&) const = default;

    Matrix4 toCanvas;
    std::optional<Area> clip;  ///< In the graphic's own space.
    Color tint;                ///< Multiplies its colour.
};

struct VisibleGraphic {
    Graphic* graphic;
    Area area;
    Appearance appearance;
};

/// Lays out a canvas, and lists its active and enabled graphics from back to front: parents before their children, and
/// children in their order. Those of a canvas further down are that one's own.
std::vector<VisibleGraphic> VisibleGraphics(const Canvas& canvas);

}  // namespace Vorn::Engine
