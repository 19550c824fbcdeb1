#pragma once

#include <set>
#include <variant>

#include "vorn/engine/core/scene/world.h"
#include "vorn/engine/input/key_code.h"

namespace Vorn::Engine {

enum class MouseButton { Left, Right, Middle };

/// The keyboard and the mouse as one frame sees them. Main thread only.
///
/// It knows no device: whoever owns the window feeds it, between frames or in `OnPoll`. Unfed, nothing is ever pressed.
class Input final : public Service {
public:
    using Button = std::variant<KeyCode, MouseButton>;

    /// One unit of a mouse axis, in pixels a second. At 360 degrees a second for each unit, a pixel turns 0.15 degrees.
    static constexpr float AxisUnit = 2400;

    static Input& Current() { return World::Current().Use<Input>(); }

    /// A tap that began and ended since the last frame counts as held for this one.
    bool IsHeld(Button button) const { return down.contains(button) || WentDown(button); }
    bool WentDown(Button button) const { return pressed.contains(button); }

    /// In pixels from the bottom left of the window. It stands still while the cursor is locked.
    Vector2 MousePosition() const { return mousePosition; }

    /// How fast the mouse moves to the right and up. Being speeds, the axes times the frame's length add up to the
    /// same at any frame rate.
    Vector2 MouseAxes() const;

    /// The notches that the wheel turned in this frame; y is positive away from the user.
    Vector2 ScrollDelta() const { return scroll; }

    /// Whether the window came to the front or left it in this frame. Keys that go down or up then were meant for
    /// another window, or for switching between the two.
    bool FocusChanged() const { return focusChanged; }

    /// A request to the window to hide the cursor and keep it in place.
    bool IsCursorLocked() const { return cursorLocked; }
    void SetCursorLocked(bool value) { cursorLocked = value; }

    /// A repeated press of what is down already counts for nothing.
    void FeedButton(Button button, bool isDown);
    /// Both in pixels with y up. `movement` goes on where the cursor cannot.
    void FeedMotion(const Vector2& position, const Vector2& movement);
    void FeedWheel(const Vector2& notches) { scroll += notches; }
    /// Lets go of everything, since the releases will go to another window.
    void FeedFocusLost();
    void FeedFocusGained() { focusChanged = true; }

private:
    void OnPresent() override;

    std::set<Button> down;
    std::set<Button> pressed;
    Vector2 mousePosition;
    Vector2 mouseMovement;
    Vector2 scroll;
    bool cursorLocked = false;
    bool focusChanged = false;
};

}  // namespace Vorn::Engine
