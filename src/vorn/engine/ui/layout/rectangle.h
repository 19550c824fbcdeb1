#pragma once

#include <array>
#include <vector>

#include "vorn/engine/core/scene/component.h"
#include "vorn/engine/ui/layout/area.h"

namespace Vorn::Engine {

/// What a rectangle asks of its parent, in the parent's units. By default it fills the parent.
struct Placement {
    /// Exactly `size`, wherever it is put.
    static Placement Fixed(const Vector2& size, const Vector2& anchor = Anchor::Center) {
        return {.size = size, .fill = {0, 0}, .anchor = anchor};
    }
    /// So wide, and as high as there is room.
    static Placement Width(float width) { return {.size = {width, 0}, .fill = {0, 1}}; }
    /// So high, and as wide as there is room.
    static Placement Height(float height) { return {.size = {0, height}, .fill = {1, 0}}; }

    /// The least size. A layout group is also never smaller than what it holds.
    Vector2 size;
    /// The share of the parent's room to take. Along a row or column, the weight by which spare room is shared out.
    Vector2 fill{1, 1};

    // These count only where no layout group places the rectangle.
    Vector2 anchor = Anchor::Center;  ///< This point of the rectangle is put on the same point of the parent.
    Vector2 margin;                   ///< Kept free at both sides, and at the top and bottom.
    Vector2 offset;

    /// Stays out of the parent's layout group.
    bool floating = false;
};

/// The extent of a piece of user interface, centred on its object in the object's xy plane.
///
/// An interface is a tree of objects that all have one. Its root is as large as its placement's `size` and stays where
/// its transform puts it. The local x and y of every other one are set from its placement; its depth, rotation and
/// scale remain the transform's.
class Rectangle final : public Component {
public:
    Placement placement;

    /// Whether what lies below is cut off at this rectangle's border, for the eye and for pointers.
    bool clips = false;

    /// These bring the layout up to date first.
    Vector2 Size();
    /// Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners();

    /// Lays out the whole tree that this belongs to, without its inactive branches.
    void UpdateLayout();

    /// The extent in the object's own space, as last laid out.
    const Area& LaidOutArea() const { return area; }

    /// The rectangles of the object's active children.
    std::vector<Rectangle*> ActiveChildren() const;

private:
    friend class LayoutGroup;

    Rectangle* Parent() const;
    void Measure();
    void Arrange();
    void PlaceFreely(const Area& parent);
    void Place(const Area& inParent);

    Vector2 leastSize;
    Area area;
};

}  // namespace Vorn::Engine
