#include "apps/vorn/art/palette.h"
#include "support/graphics/graphics_test.h"
#include "support/graphics/virtual_display.h"
#include "system/system_test.h"

namespace Vorn::Testing {
namespace {

/// A place in the window, in pixels from its top left, and the colour that it has while what is meant shows there.
struct Spot {
    int x;
    int y;
    Color color;
};

constexpr Spot SculptureBase{640, 445, Color::Hex(0xDCD6CE)};
constexpr Spot BrowseButton{480, 530, App::Palette::Control};
constexpr Spot NewRoomButton{840, 530, App::Palette::Control};
constexpr Spot CreateButton{905, 254, App::Palette::Accent};
constexpr Spot JoinButton{950, 266, App::Palette::Accent};
constexpr Spot CloseButton{957, 200, App::Palette::Control};
constexpr Spot LeaveButton{880, 456, App::Palette::Destructive};

/// Someone at a screen of their own, who acts only on what the screen shows.
class User {
public:
    void SitDownAt(ChildProcess& program) {
        program.AwaitLine(" Created.");
        window = display.Focus(program);
    }

    Image Screen() const { return display.Screenshot(window); }
    Color ColorAt(const Spot& spot) const { return Screen().At(spot.x, 719 - spot.y); }

    /// Drawing in software, under a sanitizer and on a busy machine, a frame can take seconds.
    [[nodiscard]] bool Watches(const std::function<bool()>& happens) const {
        const auto glance = [&] {
            std::this_thread::sleep_for(50ms);
            return happens();
        };
        return WaitUntil(glance, 3 * Patience);
    }

    [[nodiscard]] bool Sees(const Spot& spot) const {
        return Watches([&] { return LooksLike(spot.color, 0.06F).Matches(ColorAt(spot)); });
    }

    [[nodiscard]] bool Clicks(const Spot& spot) const {
        if (!Sees(spot)) return false;
        display.Xdotool({"mousemove", "--window", std::to_string(window), std::to_string(spot.x),
                         std::to_string(spot.y), "click", "1"});
        return true;
    }

    VirtualDisplay display;
    VirtualDisplay::WindowId window = 0;
};

TEST_F(SystemTest, TwoWindowsMeetThroughTheMenuAndOneWalksIntoTheOthersView) {
    User ann;
    User bob;
    const std::array programs{&Launch("ann", {}, ann.display.Environment()),
                              &Launch("bob", {}, bob.display.Environment())};
    // Each sees the start scene, and opens the menu.
    ann.SitDownAt(*programs[0]);
    bob.SitDownAt(*programs[1]);
    for (const User* user : {&ann, &bob}) {
        ASSERT_TRUE(user->Sees(SculptureBase));
        user->display.Xdotool({"key", "Tab"});
    }

    // Ann makes a room, Bob finds it and joins it, and both are back in the scene.
    ASSERT_TRUE(ann.Clicks(NewRoomButton) && ann.Clicks(CreateButton) && ann.Sees(LeaveButton));
    ASSERT_TRUE(ann.Clicks(CloseButton));
    ASSERT_TRUE(bob.Clicks(BrowseButton) && bob.Clicks(JoinButton));
    ASSERT_TRUE(bob.Watches(
        [&] { return roomServer.Output().find("joined room \"My Room\" (2 there)") != std::string::npos; }));
    ASSERT_TRUE(bob.Clicks(CloseButton));
    ASSERT_TRUE(ann.Sees(SculptureBase) && bob.Sees(SculptureBase));

    // Her head is at the height of his eyes, so however far she gets it covers the middle of his view.
    constexpr Spot middle{640, 362};
    const Color before = bob.ColorAt(middle);
    ann.display.Xdotool({"keydown", "w"});
    EXPECT_TRUE(bob.Watches([&] { return !LooksLike(before, 0.05F).Matches(bob.ColorAt(middle)); }));
    ann.display.Xdotool({"keyup", "w"});
    SaveIfAsked(bob.Screen());

    ann.display.AskToClose(ann.window);
    EXPECT_EQ(programs[0]->Wait(), 0);
    EXPECT_THAT(programs[0]->Output(), HasNoError());
    EXPECT_TRUE(bob.Watches([&] { return LooksLike(before).Matches(bob.ColorAt(middle)); }));
    ExpectCleanEnd(*programs[1]);
}

}  // namespace
}  // namespace Vorn::Testing
