/*
 * Cuts patches to a clip area, and looks up a graphic's rectangle and canvas.
 */
#include "vorn/engine/ui/canvas/graphic.h"

#include "vorn/engine/ui/canvas/canvas.h"

namespace Vorn::Engine {

Patch Patch::Within(const Area& clip) const {
    Patch part = *this;
    part.area = area.Within(clip);
    // Keeps the picture in place: keeping the left half keeps the left half of the uv.
    part.sprite.uv = {sprite.uv.PointAt(area.FractionOf(part.area.min)),
                      sprite.uv.PointAt(area.FractionOf(part.area.max))};
    return part;
}

Rectangle& Graphic::GetRectangle() const {
    return Object().Require<Rectangle>();
}

Canvas* Graphic::GetCanvas() const {
    return Object().FindInAncestors<Canvas>();
}

}  // namespace Vorn::Engine
