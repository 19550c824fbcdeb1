/*
 * Draws the application's icons as vector figures and turns them into sprites on demand. One
 * table, built at its first use and shared by all worlds, holds the name and figure of each icon.
 * A service of the current world keeps the sprites made from it, so a later request for the same
 * icon in that world reuses the first result.
 */
#include "apps/vorn/art/icons.h"

#include <map>

#include "vorn/engine/core/scene/world.h"
#include "vorn/engine/ui/sprites/figure.h"

namespace Vorn::App {
namespace {

// Icons are drawn within 10 units of the origin, with y up.
const Area Frame = Area::Centered({24, 24});

// Swapping the tip's coordinates gives a wing at a right angle to it, as long as the tip lies on
// an axis. For the tip (3.5, 0) the wing is (0, 7), and the line runs through (-3.5, 7), (3.5, 0)
// and (-3.5, -7), which points right.
Figure Chevron(const Vector2& tip) {
    const Vector2 wing = Vector2(tip.y, tip.x) * 2.0F;
    return Figure(2.4F).Line({wing - tip, tip, -wing - tip});
}

Figure Speaker(int waves) {
    const Figure::Path cone{{-10, 2.5}, {-7, 2.5}, {-3, 6}, {-3, -6}, {-7, -2.5}, {-10, -2.5}};
    Figure figure = Figure().Polygon(cone).Loop(cone);
    // Each wave lies 4 units outside the last, with radii of 4.6, 8.6 and 12.6. From the centre at
    // x = -3 the third reaches 9.6, so a fourth would leave the 10 units that icons keep to.
    for (int wave = 0; wave < waves; ++wave) figure.Arc({-3, 0}, 4.6F + 4 * static_cast<float>(wave), -42, 42);
    return figure;
}

Figure Shift(bool filled) {
    const Figure::Path arrow{{0, 9}, {9, -0.5}, {4, -0.5}, {4, -8}, {-4, -8}, {-4, -0.5}, {-9, -0.5}};
    // Both forms share the outline, so the arrow keeps its shape and size when it is filled.
    return filled ? Figure().Loop(arrow).Polygon(arrow) : Figure().Loop(arrow);
}

// Two half rings that open towards each other, with a bar between them. Side -1 sweeps from 90 to
// 270 degrees, around the left, and side 1 from 90 to -90, around the right. The short lines
// lengthen the ends to 2.5 on either side of the middle, which leaves a gap of 5.
Figure Link() {
    Figure figure = Figure().Line({{-4, 0}, {4, 0}});
    for (const float side : {-1.0F, 1.0F}) {
        figure.Arc({5 * side, 0}, 5, 90, 90 - 180 * side);
        for (const float y : {-5.0F, 5.0F}) figure.Line({{2.5F * side, y}, {5 * side, y}});
    }
    return figure;
}

struct Drawing {
    std::string_view name;
    Figure figure;
};

// Each value of Icon needs an entry here: both readers use at(), which throws std::out_of_range
// without one. The names are literals, so views of them stay valid.
const std::map<Icon, Drawing>& Drawings() {
    static const std::map<Icon, Drawing> drawings{
        {Icon::Close, {"Close", Figure(2.4F).Line({{-6, -6}, {6, 6}}).Line({{-6, 6}, {6, -6}})}},
        {Icon::Back, {"Back", Figure(2.4F).Line({{-1, 7}, {-8, 0}, {-1, -7}}).Line({{-8, 0}, {8, 0}})}},
        {Icon::Previous, {"Previous", Chevron({-3.5, 0})}},
        {Icon::Next, {"Next", Chevron({3.5, 0})}},
        {Icon::Up, {"Up", Chevron({0, 3.5})}},
        {Icon::Down, {"Down", Chevron({0, -3.5})}},
        {Icon::Plus, {"Plus", Figure(2.4F).Line({{-7.5, 0}, {7.5, 0}}).Line({{0, -7.5}, {0, 7.5}})}},
        {Icon::Check, {"Check", Figure(2.4F).Line({{-8, -0.5}, {-3, -5.5}, {8, 5.5}})}},
        {Icon::Person, {"Person", Figure().Circle({0, 5}, 4).Arc({0, -9}, {8, 6.5}, 0, 180)}},
        {Icon::People,
         {"People", Figure()
                        .Circle({-3.5, 4.5}, 3.6F)
                        .Arc({-3.5, -8.5}, {6.5, 6}, 0, 180)
                        .Arc({3, 4.5}, 3.6F, -75, 75)
                        .Arc({3.5, -8.5}, {6.5, 6}, 0, 72)}},
        {Icon::Globe, {"Globe", Figure().Circle({}, 9.5F).Arc({}, {4, 9.5}, 0, 360).Line({{-9.5, 0}, {9.5, 0}})}},
        {Icon::Key,
         {"Key",
          Figure().Circle({-4.5, -4.5}, 4.5F).Line({{-1.2, -1.2}, {7, 7}, {9.8, 4.2}}).Line({{3.4, 3.4}, {6, 0.8}})}},
        {Icon::Scenes,
         {"Scenes", Figure()
                        .Loop({{-9.5, -8}, {-9.5, 8}, {9.5, 8}, {9.5, -8}})
                        .Line({{-9.5, -5}, {-3.5, 1}, {1.5, -4}, {4.5, -1.5}, {9.5, -6}})
                        .Disc({4, 3.5}, 1.8F)}},
        {Icon::Shirt,
         {"Shirt", Figure()
                       .Line({{-3.5, 8.5},
                              {-10, 5},
                              {-8, 0},
                              {-5.5, 1},
                              {-5.5, -9},
                              {5.5, -9},
                              {5.5, 1},
                              {8, 0},
                              {10, 5},
                              {3.5, 8.5}})
                       .Arc({0, 8.5}, {3.5, 3}, 180, 360)}},
        {Icon::Leave,
         {"Leave", Figure()
                       .Line({{-2, 9}, {-9, 9}, {-9, -9}, {-2, -9}})
                       .Line({{-2.5, 0}, {9.5, 0}})
                       .Line({{4.5, 5}, {9.5, 0}, {4.5, -5}})}},
        {Icon::Speaker0, {"Speaker0", Speaker(0)}},
        {Icon::Speaker1, {"Speaker1", Speaker(1)}},
        {Icon::Speaker2, {"Speaker2", Speaker(2)}},
        {Icon::Speaker3, {"Speaker3", Speaker(3)}},
        {Icon::Link, {"Link", Link()}},
        {Icon::Warning,
         {"Warning", Figure().Loop({{0, 9.5}, {10, -8}, {-10, -8}}).Line({{0, 2.5}, {0, -1.2}}).Disc({0, -4.6}, 1.2F)}},
        {Icon::Shift, {"Shift", Shift(false)}},
        {Icon::ShiftOn, {"ShiftOn", Shift(true)}},
        {Icon::Backspace,
         {"Backspace", Figure()
                           .Loop({{-10, 0}, {-4, 7}, {10, 7}, {10, -7}, {-4, -7}})
                           .Line({{-0.5, -2.7}, {4.9, 2.7}})
                           .Line({{-0.5, 2.7}, {4.9, -2.7}})}},
    };
    return drawings;
}

struct IconSprites final : Service {
    std::map<Icon, Sprite> made;
};

}  // namespace

Sprite SpriteOf(Icon icon) {
    // The first request inserts an empty sprite, and the reference lets the next line fill that
    // same entry of the map.
    Sprite& sprite = World::Current().Use<IconSprites>().made[icon];
    if (!sprite) sprite = Sprite::FromFigure(Drawings().at(icon).figure, Frame);
    return sprite;
}

std::string_view NameOf(Icon icon) {
    return Drawings().at(icon).name;
}

}  // namespace Vorn::App
