/*
 * Carries SDL's events to the input and the stage, and shows each frame's picture on the desktop.
 * `Poll` belongs before the world's step, as it brings the input and the screen size up to date.
 * `Present` follows, with an external display's latest picture or else the main camera's, drawn
 * for the purpose. It also sets the swap interval, on which the result of `FramePeriod` depends.
 */
#include "vorn/engine/host/window.h"

#include <optional>

#include <SDL.h>

#include "vorn/engine/graphics/external_display.h"
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/engine/graphics/view/stage.h"

namespace Vorn::Engine {
namespace {

using namespace std::chrono_literals;

constexpr int UsualRefreshRate = 60;

std::optional<KeyCode> ToKeyCode(SDL_Keycode key) {
    // Up to 127, SDL's key codes are ASCII codes, and the cast relies on `KeyCode` using the same
    // numbers: the A key is 97.
    if (key > 0 && key <= SDLK_DELETE) return static_cast<KeyCode>(key);
    // SDL's codes for these keys have a high bit set and lie far beyond that range, so each is
    // matched by name. Other keys are ignored.
    switch (key) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        default: return std::nullopt;
    }
}

std::optional<MouseButton> ToMouseButton(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

void WaitForRefresh(bool wait) {
    // Sets the interval only when it has to change. A negative one, SDL's adaptive kind, counts as
    // waiting too.
    if ((SDL_GL_GetSwapInterval() != 0) != wait) SDL_GL_SetSwapInterval(wait ? 1 : 0);
}

}  // namespace

Window::Window(GlDevice& device) : device(device) {
    // The click that brings the window to the front counts too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Otherwise an input method would take held keys for typing.
    SDL_StopTextInput();
    // Makes the size right even before the first `Poll`.
    Stage::Current().screenSize = device.Context().WindowPixels();
}

void Window::Poll() {
    FollowCursorLock();
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) Handle(event);
    // Read after the events, so that a resize among them already counts for this frame.
    Stage::Current().screenSize = device.Context().WindowPixels();
}

void Window::Present(const IExternalDisplay* display) {
    if (SDL_GetWindowFlags(device.Context().NativeWindow()) & SDL_WINDOW_MINIMIZED) return;
    // Waiting for the monitor would hold a headset's frames to the desktop's refresh rate.
    WaitForRefresh(!display || !display->PacesFrames());
    const RenderTexture* latest = display ? display->LatestPicture() : nullptr;
    // The main camera is drawn for the window only when there is no external picture to show.
    device.ShowInWindow(latest ? *latest : DrawMainCamera());
}

std::chrono::nanoseconds Window::FramePeriod() const {
    // Zeroed, so that a failed query leaves a rate of 0 and the usual rate is used.
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(device.Context().NativeWindow()), &mode);
    // At 60 Hz this is about 16.7 ms, of which 15 ms are returned while swapping waits.
    const auto period = std::chrono::nanoseconds(1s) / (mode.refresh_rate > 0 ? mode.refresh_rate : UsualRefreshRate);
    // Where swapping waits for the refresh, the host's pace must stay out of its way: it is only for when the window
    // is hidden and the swap returns at once.
    return SDL_GL_GetSwapInterval() != 0 ? period * 9 / 10 : period;
}

void Window::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: closed = true; break;
        case SDL_WINDOWEVENT: HandleWindowChange(event.window.event); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats the key-down event while a key is held, and the repeats are fed as well.
            if (const auto key = ToKeyCode(event.key.keysym.sym)) input.FeedButton(*key, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const auto button = ToMouseButton(event.button.button)) {
                input.FeedButton(*button, event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        // SDL counts y downwards, so the movement is negated to point up, as positions do in
        // `MoveMouse`.
        case SDL_MOUSEMOTION: MoveMouse(event.motion.x, event.motion.y, {event.motion.xrel, -event.motion.yrel}); break;
        case SDL_MOUSEWHEEL: input.FeedWheel({event.wheel.preciseX, event.wheel.preciseY}); break;
        default: break;
    }
}

void Window::HandleWindowChange(int change) {
    if (change == SDL_WINDOWEVENT_FOCUS_GAINED) {
        inFront = true;
        input.FeedFocusGained();
    }
    if (change == SDL_WINDOWEVENT_FOCUS_LOST) {
        inFront = false;
        input.FeedFocusLost();
    }
}

void Window::MoveMouse(int x, int y, const Vector2& movement) {
    // Events count points from the top left, and a point may be several pixels.
    int width = 1;
    int height = 1;
    SDL_GetWindowSize(device.Context().NativeWindow(), &width, &height);
    // In a window of 1280 by 720 points that is 2560 pixels wide, the scale is 2, and a y of 0 at
    // the top becomes 719 * 2 = 1438. The movement is passed on unscaled.
    const float scale = static_cast<float>(device.Context().WindowPixels().width) / static_cast<float>(width);
    input.FeedMotion(Vector2(x, height - 1 - y) * scale, movement);
}

void Window::FollowCursorLock() {
    // Stores the present state while comparing it with the last one, so SDL is called only when
    // the lock changes.
    if (std::exchange(cursorLocked, input.IsCursorLocked()) != input.IsCursorLocked()) {
        SDL_SetRelativeMouseMode(cursorLocked ? SDL_TRUE : SDL_FALSE);
    }
}

// The picture is kept between frames while the size holds and there is a camera. The returned
// reference is good until a later call replaces the picture.
const RenderTexture& Window::DrawMainCamera() {
    const PixelSize size = Stage::Current().screenSize;
    const Camera* camera = Camera::Main();
    // A new texture is clear, which is what to show without a camera.
    if (!picture || picture->Size() != size || !camera) picture = std::make_unique<RenderTexture>(size);
    // The main camera has no target, so its own viewpoint is made for the screen size, which is
    // the picture's size too.
    if (camera) camera->Render(camera->GetViewpoint(), *picture);
    return *picture;
}

}  // namespace Vorn::Engine
