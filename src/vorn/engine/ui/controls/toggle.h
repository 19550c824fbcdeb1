#pragma once

#include "vorn/engine/core/scene/event.h"
#include "vorn/engine/ui/controls/control.h"

namespace Vorn::Engine {

/// A switch that each click turns over.
class Toggle final : public Control {
public:
    /// Active in one state and inactive in the other. Either may be empty.
    Ref<SceneObject> shownWhenOn;
    Ref<SceneObject> shownWhenOff;

    /// Raised by every change, a pointer's or the code's.
    Event<bool> onChanged;

    bool IsOn() const { return on; }
    void SetOn(bool value);

private:
    void OnCreate() override { Show(); }
    void OnClicked() override { SetOn(!on); }
    void Show() const;

    bool on = false;
};

}  // namespace Vorn::Engine
