/*
 * Feeds raw events into Input as a window would and checks what a component reads in the frames
 * that follow. Reader gathers its readings over all frames, so the tests compare totals, not
 * single moments.
 */
#include "vorn/engine/input/input.h"

#include "support/world_test.h"

namespace Vorn::Testing {
namespace {

/// Sums up what it reads each frame.
class Reader final : public Component {
public:
    std::string key;  ///< A letter a frame: went down, held or up.
    float degrees = 0;
    float notches = 0;

private:
    void OnFrame() override {
        const Input& input = Input::Current();
        key += !input.IsHeld(KeyCode::W) ? 'u' : input.WentDown(KeyCode::W) ? 'd' : 'h';
        // The axes are a rate, so they are multiplied by the frame's time to give an angle.
        degrees += Time::Delta() * input.MouseAxes().x * 360;
        notches += input.ScrollDelta().y;
    }
};

class InputTest : public WorldTest {
protected:
    Input& input = Input::Current();
    Reader& reader = AddObject("reader").Add<Reader>();
};

TEST_F(InputTest, AKeyGoesDownOnceAndIsHeldUntilTheFocusIsLost) {
    for (int repeat = 0; repeat < 3; ++repeat) {
        // Repeated down events, as a held key sends them, must not count as new presses.
        input.FeedButton(KeyCode::W, true);
        Step();
    }
    input.FeedFocusLost();
    Step();
    EXPECT_EQ(reader.key, "dhhu");
}

TEST_F(InputTest, WhatHappensBetweenTwoFramesCountsForExactlyOne) {
    input.FeedButton(KeyCode::W, true);
    // Released before a frame saw it, the key must still read as down for one frame.
    input.FeedButton(KeyCode::W, false);
    input.FeedWheel({0, 1});
    input.FeedWheel({0, 2});
    Step(2);
    EXPECT_EQ(reader.key, "du");
    EXPECT_EQ(reader.notches, 3);
}

TEST_F(InputTest, TheSameMovementTurnsAsFarAtAnyFrameRate) {
    for (const int rate : {30, 144}) {
        reader.degrees = 0;
        for (int frame = 0; frame < rate; ++frame) {
            input.FeedMotion({}, {600.0F / static_cast<float>(rate), 0});
            Step(1, 1'000'000'000ns / rate);
        }
        // A frame that takes no time must add nothing, not even NaN from a division by zero.
        Step(1, 0ms);
        EXPECT_NEAR(reader.degrees, 90, 0.01F) << rate;
    }
}

TEST_F(InputTest, ALockedCursorStaysWhileTheAxesGoOn) {
    input.FeedMotion({10, 20}, {});
    input.SetCursorLocked(true);
    // The new place is ignored under the lock, but the movement of 40 still reaches the axes.
    input.FeedMotion({50, 20}, {40, 0});
    Step();
    EXPECT_EQ(input.MousePosition(), Vector2(10, 20));
    EXPECT_GT(reader.degrees, 0);
}

}  // namespace
}  // namespace Vorn::Testing
