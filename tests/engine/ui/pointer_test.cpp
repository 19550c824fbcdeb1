/*
 * Points, presses and clicks at the canvas through a TestPointer and checks what is hit, who
 * handles the event and how the controls react. A ray finds a graphic, and the event then climbs
 * from that object through its parents until one handles it. Controls are therefore put on objects
 * that have an image, and Counter components record which events reach an ancestor. World
 * positions follow from the canvas's scale: 200 units to the right of its centre are 1 metre.
 */
#include "engine/ui/canvas_fixture.h"
#include "support/ui/test_pointer.h"

namespace Vorn::Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class PointerTest : public CanvasFixture<> {
protected:
    template <class T>
    T& AddControl(SceneObject& parent, const Placement& placement) {
        // The image comes first because it is what the ray can hit. The control is then added to
        // the same object.
        return AddWith<SpriteImage>(parent, placement).Object().Add<T>();
    }

    TestPointer pointer{root};
};

/// Counts the events of one kind, and lets the others pass.
class Counter final : public Component, public IPointerTarget {
public:
    PointerAction kind = PointerAction::Click;
    int count = 0;

    bool OnPointer(PointerAction action, const PointerEvent&) override {
        count += action == kind ? 1 : 0;
        // Returning true ends the event's climb, and false passes it on to the parent.
        return action == kind;
    }
};

TEST_F(PointerTest, ARayFindsTheTopmostPointableGraphicFromEitherSideAndBehindTheHead) {
    root.Add<SpriteImage>();
    SceneObject& button = AddControl<Button>(root, Placement::Fixed({100, 50}, Anchor::TopRight)).Object();
    // The label lies on top of the button, yet the hits below still name the button: a label does
    // not take the pointer.
    AddWith<Label>(button).text = "In front";

    const struct {
        Vector3 position;
        float yaw;
        Vector3 normal;
    } views[] = {{{0, 0, 0}, 0, {0, 0, -1}}, {{0.3, 0, 3}, 170, {0, 0, 1}}, {{0, 0, 0}, 160, {0, 0, -1}}};
    for (const auto& [position, yaw, normal] : views) {
        SCOPED_TRACE(yaw);
        camera.GetTransform().SetPose(position, Euler(0, yaw, 0));
        // The button covers x 0.5 to 1 and y 0.25 to 0.5 in metres, so this point is inside it and
        // (1, 0.5) is its outermost corner.
        const GraphicHit hit = pointer.PointAt({0.6, 0.4, 1});
        EXPECT_EQ(hit.object.Get(), &button);
        EXPECT_THAT(hit.position, IsNear({0.6, 0.4, 1}));
        EXPECT_THAT(hit.normal, IsNear(normal));
        EXPECT_EQ(pointer.PointAt({1, 0.5, 1}).object.Get(), &button) << "the border counts";
        EXPECT_EQ(pointer.PointAt({-0.6, 0.4, 1}).object.Get(), &root);
        EXPECT_FALSE(pointer.PointAt({1.1, 0.4, 1}).object);
    }

    // Without the button the same point falls through to the image on the root.
    button.SetActive(false);
    EXPECT_EQ(pointer.PointAt({0.6, 0.4, 1}).object.Get(), &root);
}

TEST_F(PointerTest, TheEventCameraIsTheMainOneUnlessSetAndWithoutAnyNothingIsHit) {
    root.Add<SpriteImage>();
    const auto hits = [&] {
        std::vector<GraphicHit> results;
        root.Require<GraphicRayCaster>().Raycast({.position = {640, 360}}, results);
        return results.size();
    };
    EXPECT_EQ(hits(), 1U);
    canvas.eventCamera = AddObject("Aside").Add<Camera>();
    // Five metres to the side, the same screen position looks past the canvas, which ends at x =
    // 1.
    canvas.eventCamera->GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(hits(), 0U);
    // The canvas must notice that its event camera is gone and fall back to the main one.
    canvas.eventCamera->DestroyNow();
    EXPECT_EQ(hits(), 1U);
    // From here on the fixture's camera reference must not be used.
    camera.DestroyNow();
    EXPECT_EQ(hits(), 0U);
}

TEST_F(PointerTest, AnEventRisesToTheFirstObjectThatHandlesItsKind) {
    auto& outer = root.Add<Counter>();
    auto& inner = AddWith<Counter>(root);
    auto& presses = AddWith<Counter>(inner.Object());
    presses.kind = PointerAction::Down;
    SceneObject& image = AddWith<SpriteImage>(presses.Object()).Object();

    pointer.Click(image);
    // The press stops at the nearest counter, which takes Down. The click passes that one and
    // stops at the inner counter, so the outer sees nothing.
    EXPECT_THAT((std::array{presses.count, inner.count, outer.count}), ElementsAre(1, 1, 0));
    inner.SetEnabled(false);
    pointer.Click(image);
    // A disabled component is passed over, and the click now rises to the root.
    EXPECT_THAT((std::array{presses.count, inner.count, outer.count}), ElementsAre(2, 1, 1));
}

TEST_F(PointerTest, AButtonShowsItsStateAndClicksOnlyWhileUsable) {
    auto& outer = root.Add<Counter>();
    auto& button = AddControl<Button>(root, Placement::Fixed({100, 50}));
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    pointer.PointAt(button.Object());
    EXPECT_EQ(button.Tint(), button.hoverTint);
    pointer.Press();
    // A second press without a release between must not lead to a second click.
    pointer.Press();
    EXPECT_EQ(button.Tint(), button.pressedTint);
    pointer.Release();
    EXPECT_EQ(button.Tint(), button.hoverTint);
    EXPECT_EQ(clicks, 1);

    pointer.Press();
    // Leaves the button while it is held. Both the pressed and the hovered look must go, and no
    // click may follow.
    pointer.PointAt({5, 0, 1});
    EXPECT_EQ(button.Tint(), Colors::White) << "no release will come";

    button.usable = false;
    pointer.Click(button.Object());
    EXPECT_EQ(button.Tint(), button.unusableTint);
    EXPECT_EQ(clicks, 1);
    // The counter on the root saw no click, so the button takes clicks even while it is unusable,
    // rather than letting them reach what is behind.
    EXPECT_EQ(outer.count, 0);
}

TEST_F(PointerTest, AClickMayHideOrDestroyItsButtonOrFail) {
    auto& button = AddControl<Button>(root, {});
    // The listener calls through this variable, so the second click can do something else without
    // a second listener.
    std::function<void()> action = [&] { button.Object().SetActive(false); };
    button.onClick.AddListener([&] { action(); });
    pointer.Click(button.Object());
    pointer.PointAt({5, 0, 1});
    button.Object().SetActive(true);
    // Hidden in the middle of a click, the button must not come back with its hovered or pressed
    // tint.
    EXPECT_EQ(button.Tint(), Colors::White);

    action = [&] {
        button.Object().DestroyNow();
        // Thrown after the destruction, so one click covers both: the button gone during its own
        // event, and an exception that must end up in the log rather than in the caller.
        throw std::runtime_error("Broken handler");
    };
    pointer.Click(button.Object());
    EXPECT_THAT(log.Take(Log::Level::Exception), ElementsAre(HasSubstr("Broken handler")));
    EXPECT_FALSE(pointer.PointAt({0, 0, 1}).object);
}

TEST_F(PointerTest, ASliderKeepsItsHandleUnderAHeldPointer) {
    auto& slider = AddControl<Slider>(root, Placement::Fixed({220, 40}));
    slider.minValue = 1;
    slider.maxValue = 5;
    slider.handle = AddElement(slider.Object(), Placement::Fixed({20, 20})).Require<Rectangle>();
    std::vector<float> changes;
    slider.onChanged.AddListener([&](float value) { changes.push_back(value); });

    // The handle's centre can travel 220 - 20 = 200 units, from -100 to 100. At -50 it has gone a
    // quarter of the way, so the value is 1 + 0.25 * 4 = 2.
    pointer.PointAt(slider.Object(), {-50, 0});
    pointer.Press();
    pointer.Press();
    EXPECT_NEAR(slider.Value(), 2, 1e-3);
    // Brings the handle's transform up to date before its position is read.
    slider.handle->UpdateLayout();
    EXPECT_THAT(slider.handle->GetTransform().LocalPosition(), IsNear({-50, 0, 0}, 0.1F));

    // 108 is still on the slider, which ends at 110, but beyond the handle's travel, so the value
    // stops at 5.
    pointer.PointAt(slider.Object(), {108, 0});
    pointer.Press();
    pointer.Release();
    pointer.PointAt(slider.Object());
    // A value that is not a number is ignored and reports no change.
    slider.SetValue(std::nanf(""));
    slider.step = 1;
    // Rounded to the nearest step this gives 3, and -7 is then held to the minimum of 1.
    slider.SetValue(3.4F);
    slider.SetValue(-7);
    EXPECT_THAT(changes, ElementsAre(testing::_, 5, 3, 1));
}

TEST_F(PointerTest, AListScrollsToItsEndsAndWhatIsClippedCannotBeHit) {
    SceneObject& window = AddElement(root, Placement::Fixed({100, 100}));
    SceneObject& list = AddWith<ColumnLayout>(window).Object();
    for (int row = 0; row < 5; ++row) AddWith<SpriteImage>(list, Placement::Height(40));
    auto& up = AddControl<Button>(root, Placement::Fixed({40, 40}, Anchor::TopRight));
    auto& down = AddControl<Button>(root, Placement::Fixed({40, 40}, Anchor::BottomRight));
    auto& view = window.Add<ScrollView>([&](ScrollView& made) {
        made.content = list.Require<Rectangle>();
        made.upButton = up;
        made.downButton = down;
    });
    // At the top, only what lies inside the window can be hit, and there is no way up.
    Step();
    EXPECT_FALSE(up.usable);
    // The rows are 40 high and start at the window's top, 50. The third covers -30 to -70, but the
    // window ends at -50.
    EXPECT_EQ(pointer.PointAt(window, {0, -49}).object.Get(), &list.Child(2));
    EXPECT_FALSE(pointer.PointAt(window, {0, -51}).object);

    // Clicked down past its end, the list stops at its last row.
    for (int click = 0; click < 3; ++click) pointer.Click(down.Object());
    // Gives the scrolling time to settle. Five rows make 200 units in a window of 100, so 100 is
    // the furthest position, and the last row then covers -10 to -50.
    Step(20);
    EXPECT_EQ(view.Position(), 100);
    EXPECT_TRUE(up.usable);
    EXPECT_FALSE(down.usable);
    EXPECT_EQ(pointer.PointAt(window, {0, -49}).object.Get(), &list.Child(4));

    // Rows that go take the list back to the top, where it needs no scrolling.
    for (int row = 0; row < 3; ++row) list.Child(0).DestroyNow();
    Step();
    EXPECT_EQ(view.Position(), 0);
    EXPECT_FALSE(up.usable || down.usable);
}

}  // namespace
}  // namespace Vorn::Testing
