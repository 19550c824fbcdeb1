#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "vorn/engine/core/scene/world.h"
#include "vorn/engine/core/system/application.h"
#include "vorn/engine/graphics/resources/image.h"
#include "vorn/engine/host/quit_signals.h"

namespace Vorn::Engine {

class Window;

struct HostOptions {
    /// How long a frame lasts without a window.
    static constexpr std::chrono::nanoseconds HeadlessPeriod = std::chrono::nanoseconds(std::chrono::seconds(1)) / 60;

    ApplicationOptions application;
    std::string title = "Vorn";
    PixelSize screenSize{1280, 720};
    bool headless = false;                ///< No window and no devices, a frame each `HeadlessPeriod`.
    bool soundWhenHeadless = false;       ///< Uses the speakers and the microphone even so.
    bool offersHeadset = true;            ///< A window comes with OpenXR, as its one external display.
    std::optional<std::uint64_t> frames;  ///< Ends the run after this many.
    /// Where to save the last picture, headless or not: the main camera's, or in a headset the left eye's.
    std::filesystem::path screenshot;
};

/// Gives a world the machine's devices and runs it in real time. Destroying the host destroys the world.
/// What needs no device, such as physics, joins the world by itself at its first use.
///
///     Host host(options);
///     host.GetWorld().RegisterScene(MyScene());
///     host.GetWorld().LoadScene("Mine");
///     host.Run();
class Host {
public:
    /// Thrown when a window was asked for and cannot be opened. The text is a clause without a full stop ("Cannot open
    /// a window: there is no display"), for the program to finish with what its user can do instead.
    class NoWindowError final : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// Throws `NoWindowError` if the window needs graphics that are not there, and a sentence for the user if the
    /// screenshot does.
    explicit Host(HostOptions options);
    ~Host();

    World& GetWorld() { return world; }

    /// Runs frames until they are all done, the window is closed, or SIGINT or SIGTERM comes. Throws if the screenshot
    /// cannot be taken.
    void Run();

private:
    void OpenGraphics();
    bool IsOver() const;

    /// Returns the least time that the frame should take.
    std::chrono::nanoseconds RunFrame();
    void SaveScreenshot() const;

    HostOptions options;
    QuitSignals signals;  ///< Outlasts the world, so that a second signal does not cut its end short.
    World world;
    std::unique_ptr<Window> window;
};

}  // namespace Vorn::Engine
