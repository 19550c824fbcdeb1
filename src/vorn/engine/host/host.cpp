/*
 * Sets up the devices that a run needs, then steps the world at a steady pace until something ends
 * it. `Run` repeats `RunFrame`, which polls the window, steps the world, presents, and returns how
 * long the frame should last; the loop sleeps for what is left of that. Without a window a frame
 * is just a step. A screenshot is taken after the loop, while the world and its devices still
 * exist.
 */
#include "vorn/engine/host/host.h"

#include <thread>

#include <fmt/core.h>

#include "vorn/engine/audio/devices/system_audio.h"
#include "vorn/engine/core/system/log.h"
#include "vorn/engine/graphics/external_display.h"
#include "vorn/engine/graphics/resources/png.h"
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/engine/graphics/view/stage.h"
#include "vorn/engine/host/window.h"
#include "vorn/engine/xr/openxr/openxr_system.h"

namespace Vorn::Engine {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::nanoseconds PausedPeriod = 100ms;

}  // namespace

Host::Host(HostOptions hostOptions) : options(std::move(hostOptions)), world(options.application) {
    Stage::Current().screenSize = options.screenSize;
    if (!options.headless || options.soundWhenHeadless) world.AddService<SystemAudio>();
    try {
        OpenGraphics();
    } catch (const NoGraphicsError& error) {
        // Without a window, graphics are opened only for a screenshot, so that is what failed.
        if (options.headless) throw std::runtime_error(fmt::format("Cannot take a screenshot: {}.", error.what()));
        throw NoWindowError(fmt::format("Cannot open a window: {}", error.what()));
    }
}

Host::~Host() = default;

void Host::Run() {
    auto due = std::chrono::steady_clock::now();
    while (!IsOver()) {
        // With a period of 16 ms, a frame that takes 10 ms is followed by 6 ms of sleep. One that
        // takes 40 ms moves `due` up to now, and the next starts at once.
        const auto period = RunFrame();
        // A late frame is not made up for by hurrying the next ones.
        due = std::max(due + period, std::chrono::steady_clock::now());
        std::this_thread::sleep_until(due);
    }
    if (!options.screenshot.empty()) SaveScreenshot();
}

void Host::OpenGraphics() {
    if (!options.headless) {
        auto context = std::make_unique<GlContext>(options.title, options.screenSize);
        auto& device = world.AddService<GlDevice>(std::move(context));
        // As a member declared after `world`, the window is destroyed before the device it uses.
        window = std::make_unique<Window>(device);
        if (options.offersHeadset) world.AddService<OpenXRSystem>(device, options.title);
    } else if (!options.screenshot.empty()) {
        world.AddService<GlDevice>();
    }
}

bool Host::IsOver() const {
    return signals.Received() || (window && window->WasClosed()) ||
           (options.frames && Time::FrameCount() >= *options.frames);
}

std::chrono::nanoseconds Host::RunFrame() {
    if (!window) {
        world.Step();
        return HostOptions::HeadlessPeriod;
    }
    const auto* display = world.FindService<IExternalDisplay>();
    // Comes before the step, so that the step sees the newest input and screen size.
    window->Poll();
    const bool running = window->IsInFront() || world.App().runInBackground || (display && display->NeedsFrames());
    if (running) world.Step();
    Log::Guard([&] { window->Present(display); });
    // A paused world is not stepped, but its window is still polled and presented about ten times
    // a second.
    if (!running) return PausedPeriod;
    // A period of 0 leaves the waiting to a display that sets the pace itself.
    return display && display->PacesFrames() ? 0ns : window->FramePeriod();
}

void Host::SaveScreenshot() const {
    // In a headset, what the user saw is the eye's picture, not the desktop's view.
    const auto* display = world.FindService<IExternalDisplay>();
    // If there is a display but no picture from it, the main camera is drawn instead.
    if (const RenderTexture* picture = display ? display->LatestPicture() : nullptr) {
        return SavePng(picture->Read(), options.screenshot);
    }
    const Camera* camera = Camera::Main();
    if (!camera) throw std::runtime_error("Cannot take a screenshot: the scene has no camera.");
    SavePng(camera->Capture(Stage::Current().screenSize), options.screenshot);
}

}  // namespace Vorn::Engine
