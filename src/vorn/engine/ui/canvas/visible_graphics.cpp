/*
 * Walks a canvas's tree of rectangles and lists the graphics to draw, each with the transform,
 * clip and tint that it inherits. `Collect` takes the appearance by value, so what one branch
 * changes does not reach its siblings.
 */
#include "vorn/engine/ui/canvas/visible_graphics.h"

#include <glm/matrix.hpp>

#include "vorn/engine/ui/canvas/canvas.h"
#include "vorn/engine/ui/controls/control.h"

namespace Vorn::Engine {
namespace {

/// The smallest area that holds `area` as seen through `transform`.
Area Transformed(const Area& area, const Matrix4& transform) {
    const auto corner = [&](const Vector2& anchor) { return Vector2(transform * Vector4(area.PointAt(anchor), 0, 1)); };
    Area result{corner(Anchor::BottomLeft), corner(Anchor::BottomLeft)};
    for (const Vector2& anchor : {Anchor::TopLeft, Anchor::TopRight, Anchor::BottomRight}) {
        result = {glm::min(result.min, corner(anchor)), glm::max(result.max, corner(anchor))};
    }
    return result;
}

// From local poses, so that the result does not waver as the canvas moves.
Appearance Inherited(Appearance parent, const Transform& child) {
    const Matrix4 pose = PoseMatrix(child.LocalPosition(), child.LocalRotation(), child.LocalScale());
    parent.toCanvas *= pose;
    // The clip moves into the child's space: 0 to 100 becomes -10 to 90 for a child at 10. For a
    // turned child it grows to the upright area around it.
    if (parent.clip) parent.clip = Transformed(*parent.clip, glm::inverse(pose));
    return parent;
}

void Collect(const Rectangle& rectangle, Appearance appearance, std::vector<VisibleGraphic>& found) {
    const SceneObject& object = rectangle.Object();
    const Area& area = rectangle.LaidOutArea();
    if (const auto* control = object.Find<Control>()) appearance.tint = appearance.tint * control->Tint();

    if (!area.Within(appearance.clip.value_or(area)).IsEmpty()) {
        for (Graphic* graphic : object.FindAll<Graphic>()) {
            if (graphic->IsEnabled()) found.push_back({graphic, area, appearance});
        }
    }

    // Set after the object's own graphics are listed, so a rectangle clips its children but not
    // itself.
    if (rectangle.clips) appearance.clip = area.Within(appearance.clip.value_or(area));
    if (appearance.clip && appearance.clip->IsEmpty()) return;
    for (const Rectangle* child : rectangle.ActiveChildren()) {
        if (!child->Object().Find<Canvas>()) Collect(*child, Inherited(appearance, child->GetTransform()), found);
    }
}

}  // namespace

std::vector<VisibleGraphic> VisibleGraphics(const Canvas& canvas) {
    Rectangle& root = canvas.GetRectangle();
    // Has to come first, as `Collect` reads the areas that the layout produces.
    root.UpdateLayout();
    std::vector<VisibleGraphic> found;
    Collect(root, {}, found);
    return found;
}

}  // namespace Vorn::Engine
