/*
 * Samples figures into distance fields on shared texture pages. `FromFigure` and `Disc` pick a
 * scale and go through `Add`, which reserves room, fills it and returns a sprite of the bounds
 * without their gutter. Each sprite shares ownership of its page, so a full page lives on after
 * the atlas has replaced it.
 */
#include "vorn/engine/ui/sprites/sprite_atlas.h"

#include <algorithm>
#include <cmath>

namespace Vorn::Engine {
namespace {

constexpr int PageSide = 1024;
constexpr int Gutter = 4;  // Keeps neighbours out of a sprite that is seen from afar.
constexpr float IconTexels = 64;

}  // namespace

Sprite Sprite::FromFigure(const Figure& figure, const Area& bounds) {
    const float side = std::max(bounds.Size().x, bounds.Size().y);
    // The longer side gets 64 texels, so bounds of 2 by 1 become 64 by 32.
    return World::Current().Use<SpriteAtlas>().Add(figure, bounds, IconTexels / side);
}

Sprite SpriteAtlas::Add(const Figure& figure, const Area& bounds, float texelsPerUnit) {
    const Vector2 extent = bounds.Size() * texelsPerUnit;
    if (bounds.IsEmpty() || !Area{{}, Vector2(PageSide - 2 * Gutter)}.Contains(extent)) {
        throw std::invalid_argument("A sprite must have a size, and fit on a page of the atlas.");
    }
    const glm::ivec2 size = glm::ivec2(glm::ceil(extent)) + 2 * Gutter;
    const glm::ivec2 corner = Reserve(size);

    // `Reserve` may have replaced the page, so it has to run before this.
    Image& pixels = page->Edit();
    for (int y = 0; y < size.y; ++y) {
        const ByteSpan row = pixels.Row(corner.y + y).subspan(corner.x);
        for (int x = 0; x < size.x; ++x) {
            // Samples texel centres. The gutter continues the same field outside the bounds.
            const Vector2 point = bounds.min + (Vector2(x - Gutter, y - Gutter) + 0.5F) / texelsPerUnit;
            // The edge maps to 0.5. Four texels inside give 0.5 + 4 / 16 = 0.75, stored as 191;
            // from eight texels on, the level stays at 1 or 0.
            const float level = 0.5F - figure.Distance(point) * texelsPerUnit / (2 * Spread);
            row[x] = static_cast<ByteSpan::value_type>(std::lround(std::clamp(level, 0.0F, 1.0F) * 255));
        }
    }
    const Vector2 start(corner + Gutter);
    return {page, {start / Vector2(PageSide), (start + extent) / Vector2(PageSide)}, Shading::DistanceField};
}

const Sprite& SpriteAtlas::Disc() {
    // At this scale the 0.5 between the rim and the bounds is 8 texels, just the spread.
    if (!disc) disc = Add(Figure().Disc({0, 0}, 1), Area::Centered(Vector2(2 * DiscReach)), Spread * 2);
    return disc;
}

glm::ivec2 SpriteAtlas::Reserve(const glm::ivec2& size) {
    // A full shelf is closed, and the next starts above its tallest sprite.
    if (cursor.x + size.x > PageSide) cursor = {0, cursor.y + std::exchange(shelfHeight, 0)};
    if (!page || cursor.y + size.y > PageSide) {
        page = std::make_shared<ImageTexture>(Image({PageSide, PageSide}, Colors::Clear, PixelFormat::Alpha));
        cursor = {0, 0};
        shelfHeight = 0;
    }
    shelfHeight = std::max(shelfHeight, size.y);
    return std::exchange(cursor, {cursor.x + size.x, cursor.y});
}

}  // namespace Vorn::Engine
