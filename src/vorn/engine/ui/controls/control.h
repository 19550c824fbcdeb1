#pragma once

#include "vorn/engine/core/math/color.h"
#include "vorn/engine/ui/canvas/pointer.h"

namespace Vorn::Engine {

/// Something that pointers work, through the pointable graphics on its object and below it.
///
/// It shows its state by tinting all of those as they are drawn; their own colours are never touched.
class Control : public Component, public IPointerTarget {
public:
    /// A control that is not usable still stops pointers, but does nothing.
    bool usable = true;

    Color hoverTint{1.25F, 1.25F, 1.25F, 1};
    Color pressedTint{0.8F, 0.8F, 0.8F, 1};
    Color unusableTint{1, 1, 1, 0.25F};

    /// The tint of the present state.
    Color Tint() const;

    bool OnPointer(PointerAction action, const PointerEvent& event) final;

private:
    /// In every frame in which a pointer is held down on a usable control.
    virtual void OnHeld(const PointerEvent& /*event*/) {}
    virtual void OnClicked() {}

    void OnDisable() override;

    int pointersOver = 0;
    bool pressed = false;
};

}  // namespace Vorn::Engine
