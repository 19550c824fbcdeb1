/*
 * Paints the patches of boxes, sprites and textures, through a memo that returns the same object
 * until an input changes. The colour is not an input, as the canvas applies it separately.
 */
#include "vorn/engine/ui/canvas/images.h"

#include <algorithm>

#include "vorn/engine/ui/sprites/sprite_atlas.h"

namespace Vorn::Engine {
namespace {

float FittingRadius(float radius, const Area& area) {
    // Beyond half the shorter side, opposite corners would overlap. A box of 10 by 6 allows at
    // most 3, and a negative radius becomes 0.
    return std::max(0.0F, std::min({radius, area.Size().x / 2, area.Size().y / 2}));
}

/// Pulls the disc's quarters apart: they become the corners, and the lines between them the sides and the middle.
/// With no radius only the middle has any extent.
std::vector<Patch> RoundedBox(const Area& area, float radius) {
    const Sprite& disc = World::Current().Use<SpriteAtlas>().Disc();
    const Area inner = area.Grown(Vector2(-radius));
    const Area outer = inner.Grown(Vector2(radius * SpriteAtlas::DiscReach));
    const Vector2 middle = disc.uv.PointAt(Anchor::Center);
    const std::array cuts{outer.min, inner.min, inner.max, outer.max};
    // The middle is repeated, so the cells between the corners stretch the disc's centre line, and
    // the central one a single point.
    const std::array uvCuts{disc.uv.min, middle, middle, disc.uv.max};

    std::vector<Patch> patches;
    for (std::size_t y = 0; y < 3; ++y) {
        for (std::size_t x = 0; x < 3; ++x) {
            const auto cell = [&](const auto& at) { return Area{{at[x].x, at[y].y}, {at[x + 1].x, at[y + 1].y}}; };
            patches.push_back({cell(cuts), {disc.texture, cell(uvCuts), disc.shading}});
        }
    }
    return patches;
}

}  // namespace

const Graphic::Patches& SpriteImage::Paint(const Area& area) {
    const auto paint = [&] {
        return sprite ? std::vector<Patch>{{area, sprite}} : RoundedBox(area, FittingRadius(cornerRadius, area));
    };
    return memo.Update(paint, area, sprite, cornerRadius);
}

const Graphic::Patches& RawImage::Paint(const Area& area) {
    // The patch holds everything that is shown, so it serves as the memo's only input.
    const Patch patch{area, {texture, uv}, FittingRadius(cornerRadius, area)};
    return memo.Update([&] { return std::vector{patch}; }, patch);
}

}  // namespace Vorn::Engine
