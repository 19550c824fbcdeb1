/*
 * Keeps one flag, and swaps the two objects before listeners hear of a change; setting the same
 * state does nothing.
 */
#include "vorn/engine/ui/controls/toggle.h"

#include <utility>

namespace Vorn::Engine {

void Toggle::SetOn(bool value) {
    if (std::exchange(on, value) == value) return;
    Show();
    onChanged.Raise(on);
}

void Toggle::Show() const {
    if (shownWhenOn) shownWhenOn->SetActive(on);
    if (shownWhenOff) shownWhenOff->SetActive(!on);
}

}  // namespace Vorn::Engine
