#pragma once

#include "vorn/engine/core/scene/event.h"
#include "vorn/engine/ui/controls/control.h"
#include "vorn/engine/ui/layout/rectangle.h"

namespace Vorn::Engine {

/// A value that follows a held pointer across the object's rectangle, from `minValue` on the left to `maxValue`.
class Slider final : public Control {
public:
    float minValue = 0;
    float maxValue = 1;
    float step = 0;  ///< If positive, the value is a whole number of these above `minValue`.

    /// Both may be empty. They move within their parents, which should be as wide as the slider.
    Ref<Rectangle> bar;     ///< Fills the part left of the value.
    Ref<Rectangle> handle;  ///< Sits at the value.

    /// Raised by every change, a pointer's or the code's.
    Event<float> onChanged;

    float Value() const { return value; }
    /// Held to the range and the steps. What is not a number changes nothing.
    void SetValue(float wanted);

private:
    void OnCreate() override;
    void OnHeld(const PointerEvent& event) override;
    void Show() const;

    float value = 0;
};

}  // namespace Vorn::Engine
