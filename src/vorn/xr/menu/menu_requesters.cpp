/*
 * Passes key presses and a controller's menu button on to the shared source, naming the
 * component's own object as the requester.
 */
#include "vorn/xr/menu/menu_requesters.h"

#include "vorn/engine/input/input.h"

namespace Vorn::XR {

void DesktopMenuRequester::OnFrame() {
    for (const KeyCode key : buttons) {
        if (Input::Current().WentDown(key)) source->Request(Object());
    }
}

void HandControllerMenuRequester::OnEnable() {
    if (!handController) return;
    handController->MenuButtonPress().AddListener(this, &HandControllerMenuRequester::OnMenuButtonPress);
}

// Mirrors OnEnable, so that enabling again does not leave two registrations.
void HandControllerMenuRequester::OnDisable() {
    if (!handController) return;
    handController->MenuButtonPress().RemoveListener(this, &HandControllerMenuRequester::OnMenuButtonPress);
}

void HandControllerMenuRequester::OnMenuButtonPress(bool pressed) {
    // The button event is raised on release too, which must not ask again.
    if (pressed) source->Request(Object());
}

}  // namespace Vorn::XR
