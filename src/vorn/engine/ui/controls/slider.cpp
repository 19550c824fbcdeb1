/*
 * Turns pointer positions and numbers set from code into one value, and mirrors it in the bar and
 * handle. Both routes meet in `SetValue`, which stores the value, places the parts and only then
 * tells listeners.
 */
#include "vorn/engine/ui/controls/slider.h"

#include <algorithm>
#include <cmath>

#include "vorn/engine/ui/canvas/canvas.h"

namespace Vorn::Engine {

void Slider::SetValue(float wanted) {
    if (std::isnan(wanted)) return;
    if (step > 0) wanted = minValue + std::round((wanted - minValue) / step) * step;
    const float before = std::exchange(value, std::max(minValue, std::min(wanted, maxValue)));
    Show();
    if (value != before) onChanged.Raise(value);
}

void Slider::OnCreate() {
    SetValue(value);
}

void Slider::OnHeld(const PointerEvent& event) {
    // The event's hit is where the pointer came in; only its position keeps up.
    const Canvas* canvas = Object().FindInAncestors<Canvas>();
    const auto point = canvas ? canvas->PointOn(GetTransform(), event.position) : std::nullopt;
    const float travel = Object().Require<Rectangle>().Size().x - (handle ? handle->Size().x : 0);
    // The point is measured from the centre. With 200 of travel, x = 50 gives 0.5 + 0.25 = 0.75 of
    // the range; `SetValue` clamps what lies beyond the ends.
    if (point && travel > 0) SetValue(Lerp(minValue, maxValue, 0.5F + point->x / travel));
}

void Slider::Show() const {
    const float fraction = maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0;
    if (handle) handle->placement.anchor.x = fraction;
    if (bar) {
        bar->placement.anchor.x = 0;
        bar->placement.fill.x = fraction;
    }
}

}  // namespace Vorn::Engine
