/*
 * Runs the host as a user would meet it, mostly by starting the probe program as a child process
 * and reading its output. The window tests put it on a virtual display, drive it with xdotool and
 * look at screenshots. The headless tests either start it without display variables or run a Host
 * in this process.
 */
#include "vorn/engine/host/host.h"

#include "support/graphics/graphics_test.h"
#include "support/graphics/virtual_display.h"
#include "vorn/engine/audio/devices/audio_device.h"

namespace Vorn::Testing {
namespace {

using testing::HasSubstr;

const ChildProcess::Environment NoDisplay{
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};

class WindowTest : public testing::Test {
protected:
    // Input sent before the first frame or without the focus could miss the probe, so each test
    // starts only after both.
    WindowTest() {
        probe.AwaitLine("ready");
        window = display.Focus(probe);
    }

    /// Whether the window comes to show the probe's scene at that size.
    bool ShowsScene(PixelSize size) const {
        return WaitUntil([&] {
            const Image shown = display.Screenshot(window);
            // The size is compared first, so the pixels are read only from a picture that has
            // them. The two points lie 5 pixels above and below the square's lower edge, just
            // right of the centre.
            return shown.Size() == size &&
                   LooksLike({1, 0, 0}).Matches(shown.At(size.width / 2 + 5, size.height / 2 + 5)) &&
                   LooksLike(Color::Hex(0x3070C0)).Matches(shown.At(size.width / 2 + 5, size.height / 2 - 5));
        });
    }

    // Declared before the probe, which needs its environment to start, and therefore destroyed
    // after it.
    VirtualDisplay display;
    ChildProcess probe{{VORN_PROBE_PROGRAM}, display.Environment()};
    VirtualDisplay::WindowId window = 0;
};

TEST_F(WindowTest, TakesKeysClicksAndTheWheel) {
    display.Xdotool({"key", "w", "Control_L"});
    probe.AwaitLine("key 119");
    probe.AwaitLine("key 306");

    display.Xdotool({"mousemove", "--window", std::to_string(window), "30", "40", "click", "3", "click", "4"});
    // X counts y from the top and the engine from the bottom: 240 - 1 - 40 = 199. X button 3 is
    // the right one, which the probe prints as 1, and button 4 is a wheel notch upward.
    EXPECT_EQ(probe.AwaitLine("button "), "1 at 30 199");
    EXPECT_EQ(probe.AwaitLine("wheel "), "1");

    display.Xdotool({"key", "l"});
    probe.AwaitLine("locked");
    // Negative y is upward here. The "--" keeps "-20" from being read as an option.
    display.Xdotool({"mousemove_relative", "--", "20", "-20"});
    probe.AwaitLine("moving right true and up true");
}

TEST_F(WindowTest, ShowsTheMainCameraAtAnySizeUntilItIsClosed) {
    EXPECT_TRUE(ShowsScene({320, 240}));
    display.Xdotool({"windowsize", std::to_string(window), "500", "150"});
    EXPECT_TRUE(ShowsScene({500, 150}));

    display.AskToClose(window);
    EXPECT_EQ(probe.Wait(), 0) << probe.Output();
    EXPECT_THAT(probe.Output(), HasSubstr("destroyed\n"));
}

TEST_F(WindowTest, ShowsTheWholeOfWhatAnExternalDisplayDrewBetweenBlackBars) {
    // The square eye fills the window's height, from x 40 to 280; the square fills its upper left quarter.
    display.Xdotool({"key", "h"});
    // This point is blue in the main camera's own picture, so red shows that the eye's picture has
    // taken over.
    EXPECT_TRUE(WaitUntil([&] { return LooksLike({1, 0, 0}).Matches(display.Screenshot(window).At(80, 200)); }));
    const Image shown = display.Screenshot(window);
    // The points lie 5 pixels to either side of the edges: the red quarter spans x 40 to 160 and y
    // 120 to 240.
    for (const auto& [x, y, color] : {std::tuple(45, 235, Color(1, 0, 0)),
                                      {155, 125, {1, 0, 0}},
                                      {165, 235, Color::Hex(0x3070C0)},
                                      {45, 115, Color::Hex(0x3070C0)},
                                      {275, 5, Color::Hex(0x3070C0)},
                                      {35, 120, Colors::Black},
                                      {285, 120, Colors::Black}}) {
        EXPECT_THAT(shown.At(x, y), LooksLike(color)) << x << ' ' << y;
    }
}

TEST_F(WindowTest, EndsInOrderOnASignal) {
    probe.Signal(SIGINT);
    EXPECT_EQ(probe.Wait(), 0) << probe.Output();
    EXPECT_THAT(probe.Output(), HasSubstr("destroyed\n"));
}

TEST(HeadlessTest, EndsInOrderOnEitherSignal) {
    for (const int signal : {SIGINT, SIGTERM}) {
        ChildProcess probe({VORN_PROBE_PROGRAM, "--headless"}, NoDisplay);
        probe.AwaitLine("ready");
        probe.Signal(signal);
        EXPECT_EQ(probe.Wait(), 0) << signal;
        // Compares the whole output, so a further line, or an object destroyed twice, would fail
        // too.
        EXPECT_EQ(probe.Output(), "ready\ndestroyed\n");
    }
}

TEST(HeadlessTest, RunsItsFramesNoFasterThanSixtyASecond) {
    Host host({.headless = true, .frames = 12});
    host.Run();
    EXPECT_EQ(Time::FrameCount(), 12U);
    // Twelve frames at sixty a second take 0.2 s, and the bound leaves a millisecond of slack.
    EXPECT_GE(Time::Real(), 0.199);
}

TEST(HeadlessTest, HasSoundDevicesOnlyWhenAsked) {
    for (const bool asked : {false, true}) {
        Host host({.headless = true, .soundWhenHeadless = asked});
        EXPECT_EQ(host.GetWorld().FindService<IAudioCapture>() != nullptr, asked);
    }
}

}  // namespace
}  // namespace Vorn::Testing
