#pragma once

#include "vorn/engine/graphics/resources/texture.h"
#include "vorn/engine/ui/sprites/figure.h"
#include "vorn/engine/ui/sprites/sprite.h"

namespace Vorn::Engine {

/// Keeps the distance fields of glyphs, icons and corners side by side, so that a canvas is mostly a single draw.
class SpriteAtlas final : public Service {
public:
    /// How many texels a field reaches to either side of an edge, as `Shading::DistanceField` expects.
    static constexpr float Spread = 8;

    /// Draws the part of `figure` within `bounds`. Throws if that is empty or larger than a page.
    Sprite Add(const Figure& figure, const Area& bounds, float texelsPerUnit);

    /// A disc of radius 1 about the origin, shown as far as `DiscReach` to each side.
    const Sprite& Disc();
    static constexpr float DiscReach = 1.5F;

private:
    /// The bottom left corner of free room on `page`, which is replaced when it is full.
    glm::ivec2 Reserve(const glm::ivec2& size);

    std::shared_ptr<ImageTexture> page;
    glm::ivec2 cursor;
    int shelfHeight = 0;
    Sprite disc;
};

}  // namespace Vorn::Engine
