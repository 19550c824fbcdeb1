#include "vorn/engine/ui/controls/control.h"

namespace Vorn::Engine {

Color Control::Tint() const {
    if (!usable) return unusableTint;
    if (pressed) return pressedTint;
    return pointersOver > 0 ? hoverTint : Colors::White;
}

bool Control::OnPointer(PointerAction action, const PointerEvent& event) {
    // Leaving ends a press too, as a pointer that is released elsewhere may never say so.
    pressed = action == PointerAction::Down;
    if (action == PointerAction::Enter) ++pointersOver;
    if (action == PointerAction::Exit && pointersOver > 0) --pointersOver;
    if (action == PointerAction::Down && usable) OnHeld(event);
    if (action == PointerAction::Click && usable) OnClicked();
    return true;
}

void Control::OnDisable() {
    pointersOver = 0;
    pressed = false;
}

}  // namespace Vorn::Engine
