/*
 * Raises `onClick` for each click that the base control accepts while it is usable.
 */
#pragma once

#include "vorn/engine/core/scene/event.h"
#include "vorn/engine/ui/controls/control.h"

namespace Vorn::Engine {

class Button final : public Control {
public:
    Event<> onClick;

private:
    void OnClicked() override { onClick.Raise(); }
};

}  // namespace Vorn::Engine
