#pragma once

#include <span>

#include "vorn/engine/ui/layout/rectangle.h"

namespace Vorn::Engine {

/// Places the rectangles of its object's children, in their order. Inactive and floating ones take no room.
class LayoutGroup : public Component {
public:
    Vector2 padding;  ///< Kept free at both sides, and at the top and bottom.
    float spacing = 0;
    Vector2 alignment = Anchor::Center;  ///< Where the children go when there is room to spare.

protected:
    using Members = std::span<Rectangle* const>;

    static Vector2 LeastSize(const Rectangle& member) { return member.leastSize; }
    static void Place(Rectangle& member, const Area& area) { member.Place(area); }

    /// The room that the gaps between so many children take.
    float Gaps(std::size_t count) const { return count > 1 ? spacing * static_cast<float>(count - 1) : 0; }

private:
    friend class Rectangle;

    virtual Vector2 ContentSize(Members members) const = 0;
    virtual void Arrange(Members members, const Area& room) const = 0;
};

/// Children in a line. Each gets its least size, and a share of the spare room by its `fill`.
class LineLayout : public LayoutGroup {
protected:
    enum class Direction { Rightward, Downward };

    explicit LineLayout(Direction direction) : along(direction == Direction::Rightward ? 0 : 1), across(1 - along) {}

private:
    Vector2 ContentSize(Members members) const override;
    void Arrange(Members members, const Area& room) const override;

    int along;
    int across;
};

/// From left to right.
class RowLayout final : public LineLayout {
public:
    RowLayout() : LineLayout(Direction::Rightward) {}
};

/// From top to bottom.
class ColumnLayout final : public LineLayout {
public:
    ColumnLayout() : LineLayout(Direction::Downward) {}
};

/// Cells of one size, filled in reading order.
class GridLayout final : public LayoutGroup {
public:
    std::size_t columns = 3;
    Vector2 cellSize{100, 100};

private:
    Vector2 ContentSize(Members members) const override;
    void Arrange(Members members, const Area& room) const override;
    std::size_t Columns() const { return columns > 0 ? columns : 1; }
};

}  // namespace Vorn::Engine
