/*
 * Builds widgets on a menu panel and works them with a simulated pointer, comparing what the
 * pointer hits and what a click does with what the callbacks and controls report. The panel is
 * made first because the pointer is constructed on it, and the camera is added after both, in the
 * constructor body.
 */
#include "apps/vorn/art/widgets.h"

#include "support/ui/test_pointer.h"
#include "support/world_test.h"

namespace Vorn::Testing {
namespace {

using namespace App;
using testing::ElementsAre;

class WidgetsTest : public WorldTest {
protected:
    WidgetsTest() { AddObject("Camera").Add<Camera>().GetTransform().SetPosition({0, 0, -1}); }

    SceneObject& panel = AddPanel(AddObject("Menu"), "Panel", {0.6F, 0.4F});
    TestPointer pointer{panel};
};

TEST_F(WidgetsTest, EachControlIsOneLargeTargetThatWorks) {
    std::vector<std::string> done;
    SceneObject& row = AddRow(panel);
    AddButton(row, Icon::Globe, "Browse", [&] { done.emplace_back("browse"); });
    AddPrimaryButton(row, "Create", [&] { done.emplace_back("create"); });
    AddIconButton(row, Icon::Close, [&] { done.emplace_back("close"); });
    Toggle& toggle = AddToggle(panel, "Listed", true, [&](bool on) { done.emplace_back(on ? "on" : "off"); });
    Slider& slider = AddSlider(panel, "Volume", 2, 1, 5);
    EXPECT_EQ(slider.Value(), 2);

    for (const Control* control : panel.FindAllInSubtree<Control>()) {
        SceneObject& object = control->Object();
        for (const Rectangle* part : object.FindAllInSubtree<Rectangle>()) {
            EXPECT_EQ(pointer.PointAt(part->Object()).object.Get(), &object) << part->Object().name;
        }
        // The click is one unit inside half of Metrics::Target from the middle, so a control that
        // is less tall would miss it. With x at 0 it meets the slider halfway along its range of 1
        // to 5, which is why its value goes from 2 to 3.
        pointer.Click(object, {0, Metrics::Target / 2 - 1});
    }
    EXPECT_THAT(done, ElementsAre("browse", "create", "close", "off"));
    EXPECT_FALSE(toggle.shownWhenOn->IsActive());
    EXPECT_TRUE(toggle.shownWhenOff->IsActive());
    EXPECT_NEAR(slider.Value(), 3, 1e-3);
}

TEST_F(WidgetsTest, AListOffersScrollingOnlyWhileItsEntriesDoNotFit) {
    SceneObject& entries = AddScrollList(panel);
    SceneObject& down = *panel.FindByName("Down");
    for (int i = 0; i < 4; ++i) AddCard(entries);
    Step();
    EXPECT_FALSE(down.IsActiveInHierarchy());

    SceneObject& last = AddCard(entries);
    Step();
    // The fifth card does not fit, so pointing at its place hits the panel instead until the list
    // has scrolled.
    EXPECT_EQ(pointer.PointAt(last, {0, -30}).object.Get(), &panel);
    pointer.Click(down);
    Step(10);
    EXPECT_EQ(pointer.PointAt(last, {0, -30}).object.Get(), &last);
}

}  // namespace
}  // namespace Vorn::Testing
