/*
 * Lays out a tree of rectangles from its root in two passes. `Measure` climbs from the leaves to
 * find least sizes, then `Arrange` goes down and gives children their areas, through an enabled
 * layout group or freely. `Place` stores an area and calls `Arrange` again, which carries the
 * second pass to the next level.
 */
#include "vorn/engine/ui/layout/rectangle.h"

#include "vorn/engine/core/scene/scene_object.h"
#include "vorn/engine/ui/layout/layout_group.h"

namespace Vorn::Engine {
namespace {

LayoutGroup* GroupOf(const Rectangle& rectangle) {
    auto* group = rectangle.Object().Find<LayoutGroup>();
    return group && group->IsEnabled() ? group : nullptr;
}

}  // namespace

Vector2 Rectangle::Size() {
    if (!Parent()) return placement.size;
    UpdateLayout();
    return area.Size();
}

std::array<Vector3, 4> Rectangle::WorldCorners() {
    const Area extent = Area::Centered(Size());
    const auto corner = [&](const Vector2& anchor) { return GetTransform().PointToWorld({extent.PointAt(anchor), 0}); };
    return {corner(Anchor::BottomLeft), corner(Anchor::TopLeft), corner(Anchor::TopRight), corner(Anchor::BottomRight)};
}

void Rectangle::UpdateLayout() {
    if (Rectangle* parent = Parent()) return parent->UpdateLayout();
    Measure();
    area = Area::Centered(placement.size);
    Arrange();
}

std::vector<Rectangle*> Rectangle::ActiveChildren() const {
    std::vector<Rectangle*> children;
    for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
        const SceneObject& child = Object().Child(i);
        if (auto* rectangle = child.IsActive() ? child.Find<Rectangle>() : nullptr) children.push_back(rectangle);
    }
    return children;
}

Rectangle* Rectangle::Parent() const {
    const SceneObject* parent = Object().Parent();
    return parent ? parent->Find<Rectangle>() : nullptr;
}

void Rectangle::Measure() {
    auto children = ActiveChildren();
    // Children come first, because the group's content size is added up from their least sizes.
    // Floating ones are measured too, since `PlaceFreely` needs the result.
    for (Rectangle* child : children) child->Measure();

    leastSize = placement.size;
    if (const LayoutGroup* group = GroupOf(*this)) {
        std::erase_if(children, [](const Rectangle* child) { return child->placement.floating; });
        leastSize = glm::max(leastSize, group->ContentSize(children) + 2.0F * group->padding);
    }
}

void Rectangle::Arrange() {
    const LayoutGroup* group = GroupOf(*this);
    std::vector<Rectangle*> members;
    for (Rectangle* child : ActiveChildren()) {
        if (group && !child->placement.floating) {
            members.push_back(child);
        } else {
            child->PlaceFreely(area);
        }
    }
    // Growing by a negative amount takes the padding off each side.
    if (group) group->Arrange(members, area.Grown(-group->padding));
}

void Rectangle::PlaceFreely(const Area& parent) {
    const Area room = parent.Grown(-placement.margin);
    // In a parent 200 wide, a margin of 10 leaves 180. A fill of 0.5 then asks for 90, unless the
    // least size is larger, and an anchor of 0 puts it from -90 to 0.
    const Area pinned = room.Pin(glm::max(leastSize, room.Size() * placement.fill), placement.anchor);
    Place({pinned.min + placement.offset, pinned.max + placement.offset});
}

void Rectangle::Place(const Area& inParent) {
    Transform& transform = GetTransform();
    // The depth is read back from the transform, so layout leaves it alone.
    const Vector3 position(inParent.PointAt(Anchor::Center), transform.LocalPosition().z);
    if (position != transform.LocalPosition()) transform.SetLocalPosition(position);
    // The transform now holds the position, so the area is kept about the rectangle's own centre.
    area = Area::Centered(inParent.Size());
    Arrange();
}

}  // namespace Vorn::Engine
