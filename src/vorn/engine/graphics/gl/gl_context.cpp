#include "vorn/engine/graphics/gl/gl_context.h"

#include <cstdlib>

#include <SDL.h>
#include <X11/Xlib.h>
#include <fmt/core.h>

namespace Vorn::Engine {
namespace {

/// Left to itself, SDL would fall back on a window that nobody can see. X11 comes first because headsets need GLX.
const char* DisplayDrivers() {
    return std::getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11";
}

/// Without a driver, SDL's probing of GLX causes an X error, at which Xlib would end the process.
class IgnoredXErrors {
public:
    IgnoredXErrors() : former(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}
    IgnoredXErrors(const IgnoredXErrors&) = delete;
    IgnoredXErrors& operator=(const IgnoredXErrors&) = delete;
    ~IgnoredXErrors() { XSetErrorHandler(former); }

private:
    XErrorHandler former;
};

}  // namespace

GlContext::Video::Video(const char* driver) {
    // Signals are the host's business.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver ? driver : DisplayDrivers(),
                            driver ? SDL_HINT_OVERRIDE : SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw NoGraphicsError("there is no display");
}

GlContext::Video::~Video() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GlContext::GlContext() : video("offscreen") {
    Open("", {1, 1}, SDL_WINDOW_HIDDEN);
}

GlContext::GlContext(const std::string& title, PixelSize size) : video(nullptr) {
    Open(title, size, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

PixelSize GlContext::WindowPixels() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(window.get(), &size.width, &size.height);
    return {std::max(size.width, 1), std::max(size.height, 1)};
}

void GlContext::Open(const std::string& title, PixelSize size, std::uint32_t flags) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // The window only ever takes finished pictures.

    const IgnoredXErrors ignored;
    window = {SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.width, size.height,
                               flags | SDL_WINDOW_OPENGL),
              SDL_DestroyWindow};
    if (window) context = {SDL_GL_CreateContext(window.get()), SDL_GL_DeleteContext};
    if (!context) throw NoGraphicsError(fmt::format("there is no OpenGL 3.3 ({})", SDL_GetError()));
}

}  // namespace Vorn::Engine
