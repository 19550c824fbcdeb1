#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "vorn/engine/graphics/resources/image.h"

struct SDL_Window;

namespace Vorn::Engine {

/// There is no display, or no OpenGL 3.3. The text is a clause without a full stop, such as "there is no display".
class NoGraphicsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An OpenGL 3.3 core context, current on the thread that made it for as long as it lasts. One at a time.
/// The constructors throw `NoGraphicsError`.
class GlContext {
public:
    /// Needs no display and shows nothing.
    GlContext();

    /// With a resizable window.
    GlContext(const std::string& title, PixelSize size);

    SDL_Window* NativeWindow() const { return window.get(); }
    PixelSize WindowPixels() const;

private:
    /// Holds SDL's video subsystem.
    struct Video {
        /// Null asks for the driver of the user's display.
        explicit Video(const char* driver);
        Video(const Video&) = delete;
        Video& operator=(const Video&) = delete;
        ~Video();
    };

    void Open(const std::string& title, PixelSize size, std::uint32_t flags);

    Video video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window{nullptr, nullptr};
    std::unique_ptr<void, void (*)(void*)> context{nullptr, nullptr};
};

}  // namespace Vorn::Engine
