/*
 * Works out how much room a line or grid of members needs, and where each member goes. `Rectangle`
 * asks for `ContentSize` while measuring and calls `Arrange` afterwards, which relies on the least
 * sizes found by then.
 */
#include "vorn/engine/ui/layout/layout_group.h"

#include <algorithm>

namespace Vorn::Engine {

Vector2 LineLayout::ContentSize(Members members) const {
    Vector2 size;
    size[along] = Gaps(members.size());
    for (const Rectangle* member : members) {
        size[along] += LeastSize(*member)[along];
        size[across] = std::max(size[across], LeastSize(*member)[across]);
    }
    return size;
}

void LineLayout::Arrange(Members members, const Area& room) const {
    float weights = 0;
    for (const Rectangle* member : members) weights += member->placement.fill[along];
    const float least = ContentSize(members)[along];
    // With 40 to spare, weights 1 and 3 gain 10 and 30. Too small a room counts as nothing to
    // spare, so members overflow and never shrink below their least size.
    const float spare = weights > 0 ? std::max(room.Size()[along] - least, 0.0F) : 0;

    Vector2 lineSize = room.Size();
    lineSize[along] = least + spare;
    Area rest = room.Pin(lineSize, alignment);
    Vector2 anchor = alignment;
    // The alignment has placed the line as a whole; along it, members pack from the left or top
    // while `rest` shrinks from that side.
    anchor[along] = Anchor::TopLeft[along];

    for (Rectangle* member : members) {
        const Vector2 fill = member->placement.fill;
        Vector2 size = LeastSize(*member);
        if (spare > 0) size[along] += spare * fill[along] / weights;
        size[across] = std::max(size[across], lineSize[across] * fill[across]);
        Place(*member, rest.Pin(size, anchor));

        if (along == 0) {
            rest.min.x += size.x + spacing;
        } else {
            rest.max.y -= size.y + spacing;
        }
    }
}

Vector2 GridLayout::ContentSize(Members members) const {
    const std::size_t across = std::min(members.size(), Columns());
    // Rounds up, so 7 members in 3 columns take 3 rows.
    const std::size_t down = (members.size() + Columns() - 1) / Columns();
    return cellSize * Vector2(across, down) + Vector2(Gaps(across), Gaps(down));
}

void GridLayout::Arrange(Members members, const Area& room) const {
    const Area first = room.Pin(ContentSize(members), alignment).Pin(cellSize, Anchor::TopLeft);
    // Negative in y because y points up and later rows lie lower.
    const Vector2 pitch(cellSize.x + spacing, -(cellSize.y + spacing));
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Vector2 shift = pitch * Vector2(i % Columns(), i / Columns());
        Place(*members[i], {first.min + shift, first.max + shift});
    }
}

}  // namespace Vorn::Engine
