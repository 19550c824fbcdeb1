#pragma once

#include "vorn/engine/ui/canvas/graphic.h"

namespace Vorn::Engine {

/// A sprite in its `color`, or without one a plain box.
class SpriteImage final : public Graphic {
public:
    Sprite sprite;           ///< Stretched over the rectangle.
    float cornerRadius = 0;  ///< Of the plain box. It is held to half the shorter side, so a large one makes a pill.

    const Patches& Paint(const Area& area) override;

private:
    Memo<Area, Sprite, float> memo;
};

/// A texture of any kind, stretched over the rectangle. Without one it shows nothing.
class RawImage final : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Area uv{{0, 0}, {1, 1}};  ///< The part that is shown. Swap its ends to mirror it.
    float cornerRadius = 0;

    const Patches& Paint(const Area& area) override;

private:
    Memo<Patch> memo;
};

}  // namespace Vorn::Engine
