/*
 * Gathers button, motion and wheel events into the state of one frame, which OnPresent clears,
 * while held buttons and the mouse position carry over.
 */
#include "vorn/engine/input/input.h"

namespace Vorn::Engine {

Vector2 Input::MouseAxes() const {
    const float seconds = Time::Delta();
    // 24 pixels in 0.01 seconds make one unit; a frame without length gives zero.
    return seconds > 0 ? mouseMovement / (seconds * AxisUnit) : Vector2();
}

void Input::FeedButton(Button button, bool isDown) {
    if (!isDown) {
        down.erase(button);
    } else if (down.insert(button).second) {
        pressed.insert(button);
    }
}

void Input::FeedMotion(const Vector2& position, const Vector2& movement) {
    if (!cursorLocked) mousePosition = position;
    mouseMovement += movement;
}

void Input::FeedFocusLost() {
    down.clear();
    focusChanged = true;
}

void Input::OnPresent() {
    pressed.clear();
    mouseMovement = {};
    scroll = {};
    focusChanged = false;
}

}  // namespace Vorn::Engine
