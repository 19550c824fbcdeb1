/*
 * Scrolls content by gliding its offset towards `target`, which buttons and `ScrollTo` set. Each
 * late frame fits both to the current overflow, then updates the buttons and controls.
 */
#include "vorn/engine/ui/controls/scroll_view.h"

#include <algorithm>

#include "vorn/engine/core/scene/world.h"

namespace Vorn::Engine {
namespace {

constexpr float PageShare = 0.75F;  // Of the window, so that the eye has something to hold on to.
constexpr float WindowsPerSecond = 5;
constexpr float Tolerance = 1e-3F;  // Of the window: an overflow this small is rounding.

}  // namespace

void ScrollView::ScrollTo(float position) {
    target = std::max(0.0F, std::min(position, Overflow()));
}

void ScrollView::OnCreate() {
    Object().Require<Rectangle>().clips = true;
    // Hung from the top, the content shows its start at offset 0, and a larger offset moves it up.
    content->placement.anchor = Anchor::Top;
    if (upButton) upButton->onClick.AddListener(this, [this] { TurnPage(-1); });
    if (downButton) downButton->onClick.AddListener(this, [this] { TurnPage(1); });
}

void ScrollView::OnLateFrame() {
    if (!content) return;
    const float overflow = Overflow();
    // The content may have shrunk since the target was set.
    target = std::min(target, overflow);
    float& shown = content->placement.offset.y;
    shown = MoveTowards(std::min(shown, overflow), target, WindowsPerSecond * WindowHeight() * Time::Delta());

    if (upButton) upButton->usable = target > 0;
    if (downButton) downButton->usable = target < overflow;
    if (controls) controls->SetActive(overflow > 0);
}

float ScrollView::WindowHeight() const {
    return Object().Require<Rectangle>().LaidOutArea().Size().y;
}

float ScrollView::Overflow() const {
    const float contentHeight = content->Size().y;
    const float overflow = contentHeight - WindowHeight();
    return overflow > Tolerance * WindowHeight() ? overflow : 0;
}

void ScrollView::TurnPage(float direction) {
    // Counts from the target and not from what is shown, so quick presses add up: two in a window
    // of 400 move it by 600.
    ScrollTo(target + direction * PageShare * WindowHeight());
}

}  // namespace Vorn::Engine
