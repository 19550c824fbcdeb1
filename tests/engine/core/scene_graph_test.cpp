/*
 * Covers how objects hang together: poses through parents, moving between parents, look-ups by
 * component or interface, and events between objects. Poses are set locally and read in the world
 * or the other way round. The event tests change listeners during a raise and add listeners late,
 * to fix who hears what and in which order.
 */
#include "support/world_test.h"
#include "vorn/engine/core/scene/existing_event.h"

namespace Vorn::Testing {
namespace {

using testing::ElementsAre;

struct INamed {
    virtual ~INamed() = default;
    virtual std::string Name() const = 0;
};

// The interface has no tie to Component, so finding it has to look at the actual object and not
// just at its component base.
struct Named final : Component, INamed {
    std::string Name() const override { return Object().name; }
    void Hear(std::string& heard) { heard += Name(); }
};

using SceneGraphTest = WorldTest;

TEST_F(SceneGraphTest, PosesComposeDownTheHierarchy) {
    Transform& parent = AddObject("parent").GetTransform();
    Transform& child = parent.Object().AddChild("child").GetTransform();
    child.SetLocalPosition({0, 0, 1});
    EXPECT_THAT(child.Position(), IsNear({0, 0, 1}));

    // The child's (0, 0, 1) is doubled, turned from forward to right and moved by 10, which gives
    // (12, 0, 0).
    parent.SetPose({10, 0, 0}, Euler(0, 90, 0));
    parent.SetLocalScale(Vector3(2));
    EXPECT_THAT(child.Position(), IsNear({12, 0, 0}));
    EXPECT_THAT(child.PointToWorld({1, 0, 0}), IsNear({12, 0, -2}));
    EXPECT_THAT(child.PointToLocal({12, 0, -2}), IsNear({1, 0, 0}));

    // Turns the offset (2, 0, 0) from the pivot into (0, 0, -2), and the child's own direction
    // with it.
    child.RotateAround({10, 0, 0}, Axis::Up, 90);
    EXPECT_THAT(child.Position(), IsNear({10, 0, -2}));
    EXPECT_THAT(child.Forward(), IsNear(-Axis::Forward));

    // A rotation of length zero is stored as the identity, so it cannot spoil the poses below it.
    child.SetLocalRotation(ZeroQuaternion);
    EXPECT_EQ(child.LocalRotation(), Quaternion());
}

TEST_F(SceneGraphTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    SceneObject& parent = AddObject("parent");
    parent.GetTransform().SetPose({0, 5, 0}, Euler(0, 90, 0));
    parent.GetTransform().SetLocalScale(Vector3(2));
    SceneObject& object = AddObject("object");
    object.GetTransform().SetPosition({2, 5, 0});

    // The offset in the world is (2, 0, 0). Undoing the parent's turn gives (0, 0, 2), and undoing
    // its scale (0, 0, 1).
    object.SetParent(&parent);
    EXPECT_THAT(object.GetTransform().LocalPosition(), IsNear({0, 0, 1}));
    EXPECT_THAT(object.GetTransform().Scale(), IsNear(Vector3(1)));
    // Would close a circle in the hierarchy.
    EXPECT_THROW(parent.SetParent(&object), std::invalid_argument);

    // Here the local numbers stay and the world position follows from them, without the old
    // parent's turn, scale and offset.
    object.SetParent(nullptr, Keep::LocalPose);
    EXPECT_THAT(object.GetTransform().Position(), IsNear({0, 0, 1}));
    EXPECT_THAT(world.ActiveScene().Roots(), ElementsAre(&parent, &object));
}

TEST_F(SceneGraphTest, LookUpsFindInterfacesInAFixedOrder) {
    const auto named = [](SceneObject& object) { object.Add<Named>(); };
    const auto names = [](const std::vector<INamed*>& found) {
        std::string text;
        for (const INamed* each : found) text += each->Name();
        return text;
    };
    SceneObject& a = AddObject("a", named);
    SceneObject& b = a.AddChild("b", named);
    SceneObject& c = b.AddChild("c", named);
    // Added after c but listed after it as well because the search goes down a branch before it
    // moves to the next child.
    a.AddChild("d", named);
    EXPECT_EQ(names(a.FindAllInSubtree<INamed>()), "abcd");

    b.SetActive(false);
    EXPECT_EQ(names(a.FindAllInSubtree<INamed>()), "ad");
    EXPECT_EQ(names(a.FindAllInSubtree<INamed>(Inactive::Include)), "abcd");
    // c itself is still active; its inactive parent is enough to hide it. Searching upwards, as
    // below, includes inactive objects unless told otherwise.
    EXPECT_EQ(c.FindInSubtree<INamed>(), nullptr);
    EXPECT_EQ(names(c.FindAllInAncestors<INamed>()), "cba");
    EXPECT_EQ(c.FindInAncestors<INamed>(Inactive::Skip)->Name(), "a");

    // A reference made through the interface must still notice when the component goes, which
    // happens at the end of the frame and not at Destroy.
    const Ref<INamed> throughInterface = c.Find<INamed>();
    b.Destroy();
    EXPECT_TRUE(throughInterface);
    Step();
    EXPECT_FALSE(throughInterface);
}

TEST_F(SceneGraphTest, AnEventMayBeChangedByItsOwnListeners) {
    Event<std::string&> event;
    const auto raised = [&event] {
        std::string heard;
        event.Raise(heard);
        return heard;
    };
    Named& a = AddObject("a").Add<Named>();
    Named& b = AddObject("b").Add<Named>();
    Named& c = AddObject("c").Add<Named>();
    Named& d = AddObject("d").Add<Named>();
    ListenerId meddler{};
    // Runs first and changes the list that is being walked, including its own entry, while its
    // closure is still executing.
    meddler = event.AddListener([&](std::string&) {
        event.RemoveListener(meddler);
        // Removes both entries of a, the second of which had yet to be called.
        event.RemoveListener(&a, &Named::Hear);
        b.Object().DestroyNow();
        // A listener added during a raise waits for the next one, hence "c" first and "cd" after.
        event.AddListener(&d, &Named::Hear);
    });
    for (Named* listener : {&a, &b, &c, &a}) event.AddListener(listener, &Named::Hear);

    EXPECT_EQ(raised(), "c");
    Step();
    EXPECT_EQ(raised(), "cd");
}

TEST_F(SceneGraphTest, ReplayingEventsTellALateListenerWhatIsThere) {
    SceneObject &a = AddObject("a"), &b = AddObject("b");
    std::string heard;
    const auto listener = [&heard](SceneObject& object) { heard += object.name; };

    ExistingEvent<SceneObject> single;
    single.AddListener(listener);
    // Raises nothing by itself. The first listener hears b from the raise, then the second hears a
    // on joining: "ba".
    single.SetExisting(a);
    single.Raise(b);
    single.AddListener(listener);
    single.AddListener(listener, Replay::No);
    EXPECT_EQ(std::exchange(heard, {}), "ba");

    std::vector<Ref<SceneObject>> collection{a};
    ExistingListEvent<SceneObject> list;
    list.AddListener(listener);
    // Unlike the single event, this tells those already listening, which gives the first "a". The
    // function is asked again for each late listener, so the one added below also hears b: "a" and
    // then "ab".
    list.SetExisting([&collection] { return collection; });
    collection.emplace_back(b);
    list.AddListener(&b, listener);
    EXPECT_EQ(heard, "aab");
}

}  // namespace
}  // namespace Vorn::Testing
