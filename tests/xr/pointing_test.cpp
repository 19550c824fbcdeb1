/*
 * Runs the same tests with a controller ray and with the mouse, and compares the pointer events
 * that canvases receive. The test parameter decides which raycaster the constructor adds. PointAt
 * and Hold then steer it and let frames pass, and the Recorder on a canvas appends what arrives to
 * one list in the fixture. The order within that list is part of what is checked.
 */
#include "vorn/engine/graphics/renderers/mesh_renderer.h"
#include "vorn/engine/ui/ui.h"
#include "vorn/xr/pointing/raycaster_presenters.h"
#include "vorn/xr/pointing/xr_ui_canvas.h"
#include "xr/hand_test.h"

namespace Vorn::Testing {
namespace {

using namespace XR;
using testing::ElementsAre;
using testing::IsEmpty;
using Events = std::vector<std::string>;

class Recorder final : public Component, public IPointerTarget {
public:
    Events* events = nullptr;

    bool OnPointer(PointerAction action, const PointerEvent& /*event*/) override {
        // Indexed by the action's value, so the order has to match PointerAction; at() throws for
        // a value beyond the list.
        static const Events names{"enter", "exit", "down", "up", "click"};
        events->push_back(names.at(static_cast<std::size_t>(action)) + " " + Object().name);
        return true;
    }
};

enum class Pointer { Controller, Mouse };

// GoogleTest finds this through the enum's namespace, and PrintToStringParamName makes its output
// part of the test name, so it may write only letters, digits and underscores.
void PrintTo(Pointer pointer, std::ostream* out) {
    *out << (pointer == Pointer::Mouse ? "Mouse" : "Controller");
}

/// Both pointers start at the eyes, so the same things lie in their way.
class PointingTest : public HandTest, public testing::WithParamInterface<Pointer> {
protected:
    static constexpr Vector3 Eyes{0, 1.5F, 0};
    static constexpr Vector3 OnA{0, 1.5F, 2};
    static constexpr Vector3 OnB{1, 1.5F, 2};
    static constexpr Vector3 Nowhere{-1, 1.5F, 2};

    PointingTest() {
        if (UsesMouse()) {
            head.Object().Add<DesktopUIRaycaster>();
            head.Object().Add<DesktopRaycasterCursor>().renderer = cursor;
        } else {
            hand.Object().Add<XRUIRaycaster>();
            hand.Object().Add<XRUIRaycasterCursor>().renderer = cursor;
        }
        // Starts off both canvases, so that the first enter comes from the test's own aim.
        PointAt(Nowhere);
    }

    // This body runs while the members still exist. Ended any later, the pointer would make a
    // recorder write to a vector already destroyed.
    ~PointingTest() override { rig.DestroyNow(); }  // A pointer that ends sends an exit, which is recorded.

    static bool UsesMouse() { return GetParam() == Pointer::Mouse; }

    /// Half a metre square, and one element.
    SceneObject& AddCanvas(std::string name, const Vector3& position) {
        return AddObject(std::move(name), [&](SceneObject& object) {
            object.GetTransform().SetPosition(position);
            object.Add<Rectangle>().placement = Placement::Fixed({0.5F, 0.5F});
            object.Add<Canvas>();
            object.Add<GraphicRayCaster>();
            object.Add<XRUICanvas>();
            object.Add<SpriteImage>();
            object.Add<Recorder>().events = &events;
        });
    }

    void PointAt(const Vector3& point) {
        PutMouseOn(point);
        MoveHand(Eyes, LookRotation(point - Eyes));
    }

    void Hold(bool isDown) { UsesMouse() ? Set(MouseButton::Left, isDown) : Set(XRButton::Trigger, isDown); }

    Events TakeEvents() { return std::exchange(events, {}); }

    // Declared before the canvases, as members are built in this order and the recorders keep its
    // address.
    Events events;
    Renderer& cursor = AddObject("Cursor").Add<MeshRenderer>();
    SceneObject& a = AddCanvas("A", OnA);
    SceneObject& b = AddCanvas("B", OnB);
};

INSTANTIATE_TEST_SUITE_P(Both, PointingTest, testing::Values(Pointer::Controller, Pointer::Mouse),
                         testing::PrintToStringParamName());

TEST_P(PointingTest, SendsTheEventsOfAClickADragAndAReleaseElsewhere) {
    PointAt(OnA);
    for (const bool isDown : {true, true, true, false, false}) Hold(isDown);
    EXPECT_THAT(TakeEvents(), ElementsAre("enter A", "down A", "down A", "down A", "up A", "click A"));

    Hold(true);
    // The button is still held as the aim crosses over, so B gets a down of its own, then an up
    // and a click on release, although the press began on A.
    PointAt(OnB);
    Hold(false);
    EXPECT_THAT(TakeEvents(), ElementsAre("down A", "exit A", "enter B", "down B", "up B", "click B"));

    Hold(true);
    PointAt(Nowhere);
    Hold(false);
    EXPECT_THAT(TakeEvents(), ElementsAre("down B", "exit B"));
    // The release over nothing was not reported at once. B gets its up when the aim next reaches a
    // canvas, after that canvas's enter, and gets no click.
    PointAt(OnA);
    EXPECT_THAT(TakeEvents(), ElementsAre("enter A", "up B"));
}

TEST_P(PointingTest, IsBlockedByWhatIsSolid) {
    auto& obstacle = AddBox("Obstacle", {0, 1.5F, 1}).Require<Collider>();
    PointAt(OnA);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_FALSE(cursor.IsEnabled());

    obstacle.isTrigger = true;
    Step();
    EXPECT_THAT(events, ElementsAre("enter A"));
    EXPECT_TRUE(cursor.IsEnabled());
    EXPECT_THAT(cursor.GetTransform().Position(), IsNear(OnA));
    EXPECT_THAT(cursor.GetTransform().Forward(), IsNear(Axis::Forward));
}

TEST_P(PointingTest, TakesTheNearestCanvasThatShowsFromEitherSide) {
    SceneObject& near = AddCanvas("Near", {0, 1.5F, 1});
    near.GetTransform().SetRotation(Euler(0, 180, 0));
    AddCanvas("Far", {0, 1.5F, 3});
    PointAt(OnA);
    // Near hides A, and A hides Far. Switching Near off records no exit for it; switching it on
    // again takes the aim back from A.
    near.SetActive(false);
    Step();
    near.SetActive(true);
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("enter Near", "enter A", "exit A", "enter Near"));

    Hold(true);
    near.DestroyNow();
    Hold(false);
    EXPECT_THAT(TakeEvents(), ElementsAre("down Near", "enter A"));
    EXPECT_EQ(XRUICanvas::Canvases().size(), 3U);
}

TEST_P(PointingTest, OnlyTheMouseGivesWayToAHeadset) {
    PointAt(OnA);
    xr.displayActive = true;
    Step();
    PointAt(OnB);
    // Both lists hold an exit from A, for different reasons: the mouse gives up its aim when the
    // headset shows, the controller when it moves on to B.
    EXPECT_EQ(events, UsesMouse() ? Events({"enter A", "exit A"}) : Events({"enter A", "exit A", "enter B"}));
}

}  // namespace
}  // namespace Vorn::Testing
