#pragma once

#include "vorn/engine/ui/controls/button.h"
#include "vorn/engine/ui/layout/rectangle.h"

namespace Vorn::Engine {

/// Makes its object's rectangle a window onto taller content, which two buttons move up and down.
class ScrollView final : public Component {
public:
    Ref<Rectangle> content;  ///< A child, typically with a layout group, which grows with what it holds.

    /// All may be empty. Each button is usable while there is more to see its way.
    Ref<Button> upButton;
    Ref<Button> downButton;
    Ref<SceneObject> controls;  ///< Active only while the content does not fit.

    /// How much content is, or is about to be, above the window.
    float Position() const { return target; }

    /// Glides there, as far as the content reaches.
    void ScrollTo(float position);

private:
    void OnCreate() override;
    void OnLateFrame() override;

    float WindowHeight() const;
    float Overflow() const;
    void TurnPage(float direction);

    float target = 0;
};

}  // namespace Vorn::Engine
