/*
 * Runs small worlds frame by frame and compares the exact order in which components, services and
 * routines are called. Probes write each callback into a shared journal and can run one action
 * from inside it, which is how objects get created, switched off or destroyed in the middle of a
 * frame. Frame() empties the journal, steps once and returns what that step added; Taken() returns
 * what happened outside a step. The last test makes its own worlds, since two cannot exist at
 * once.
 */
#include "support/world_test.h"

namespace Vorn::Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Journal = std::vector<std::string>;

/// Notes each of its callbacks in a journal, and raises an event from it.
class Probe final : public Component {
public:
    // Set by the function handed to Add, so that it is there before the create callback needs it.
    Journal* journal = nullptr;
    // Keyed by the callback's name as Note writes it, such as "frame" or "destroy".
    std::map<std::string, std::function<void()>> on;

private:
    void Note(const std::string& callback) {
        // Noted before the action runs, so callbacks that the action causes appear after this one.
        journal->push_back(Object().name + " " + callback);
        // Taking the entry out of the map makes the action run once, and keeps it alive in a local
        // while it runs, even if it destroys this probe.
        if (const auto action = on.extract(callback)) action.mapped()();
    }

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
};

struct JournalHolder {
    Journal journal;  // In a base class, so that it outlives the world.
};

// The order of the bases matters: the journal is built first and destroyed last, so destroy
// callbacks raised while the world goes down still have somewhere to write.
class LifeCycleTest : protected JournalHolder, public WorldTest {
protected:
    Probe& AddProbe(SceneObject& object) {
        return object.Add<Probe>([this](Probe& probe) { probe.journal = &journal; });
    }
    Probe& AddProbe(std::string name) { return AddProbe(AddObject(std::move(name))); }

    Journal Taken() { return std::exchange(journal, {}); }

    // With the default length no time passes, so the frame has no physics step.
    Journal Frame(std::chrono::nanoseconds length = 0ms) {
        journal.clear();
        Step(1, length);
        return Taken();
    }
};

TEST_F(LifeCycleTest, ASubtreeIsBuiltAsleepAndCreatedWholeBeforeAnyFirstFrame) {
    AddObject("a", [this](SceneObject& a) {
        // The action runs at creation, not now. By then the child added on the next line exists,
        // so both probes are found.
        AddProbe(a).on["create"] = [&a] { EXPECT_EQ(a.FindAllInSubtree<Probe>().size(), 2U); };
        AddProbe(a.AddChild("b"));
        EXPECT_THAT(journal, IsEmpty());
    });
    EXPECT_THAT(Taken(), ElementsAre("a create", "b create", "a enable", "b enable"));
    // Twenty milliseconds are one physics step, and the first-frame callback comes before it.
    EXPECT_THAT(Frame(20ms),
                ElementsAre("a first", "b first", "a physics", "b physics", "a frame", "b frame", "a late", "b late"));
}

TEST_F(LifeCycleTest, ServicesAndRoutinesTakeTheirPlacesInTheFrame) {
    struct Device final : Service {
        explicit Device(Journal& journal) : journal(journal) {}
        void OnPoll() override { journal.push_back("poll"); }
        void OnSimulate(float) override { journal.push_back("simulate"); }
        void OnAnimate() override { journal.push_back("animate"); }
        void OnPresent() override { journal.push_back("present"); }
        Journal& journal;
    };
    world.AddService<Device>(journal);
    Probe& a = AddProbe("a");
    // The journal is a parameter and not a capture, because the lambda is gone after this
    // statement while the routine lives on. The routine runs up to its wait at once and continues
    // in the next frame.
    a.StartRoutine([](Journal& journal) -> Routine {
        co_await NextFrame();
        journal.push_back("routine");
    }(journal));
    // Destroy only marks the object: it still gets its late callback, and goes just before the
    // services present.
    a.on["frame"] = [&] { a.Object().Destroy(); };

    EXPECT_THAT(Frame(20ms), ElementsAre("poll", "a first", "a physics", "simulate", "a frame", "routine", "animate",
                                         "a late", "a disable", "a destroy", "present"));
}

TEST_F(LifeCycleTest, PhysicsStepsFollowTheClockAndAStallIsCutShort) {
    AddProbe("a");
    // A step is 20 ms and remainders carry over: 15 ms give none, then 15 + 45 = 60 ms give three.
    // The ten seconds are cut to Time::MaxDelta, which has room for 16 steps, while real time
    // counts them in full: 0.015 + 0.045 + 10 = 10.06.
    const auto stepsIn = [this](auto length) { return std::ranges::count(Frame(length), "a physics"); };
    EXPECT_EQ(stepsIn(15ms), 0);
    EXPECT_EQ(stepsIn(45ms), 3);
    EXPECT_EQ(stepsIn(10s), 16);
    EXPECT_FLOAT_EQ(Time::Delta(), Time::MaxDelta);
    EXPECT_DOUBLE_EQ(Time::Real(), 10.06);
}

TEST_F(LifeCycleTest, AnInactiveObjectIsCreatedWhenItFirstBecomesActive) {
    SceneObject& a = AddObject("a", [this](SceneObject& object) {
        object.SetActive(false);
        AddProbe(object.AddChild("b"));
        // Creation depends on the object being active, enabling also on the component, so this one
        // is created but not enabled.
        AddProbe(object.AddChild("off")).SetEnabled(false);
    });
    EXPECT_THAT(Frame(), IsEmpty());

    a.SetActive(true);
    EXPECT_THAT(Taken(), ElementsAre("b create", "off create", "b enable"));
    EXPECT_THAT(Frame(), ElementsAre("b first", "b frame", "b late"));

    // A second activation enables again but repeats neither the creation nor the first frame.
    a.SetActive(false);
    a.SetActive(true);
    EXPECT_THAT(Taken(), ElementsAre("b disable", "b enable"));
    EXPECT_THAT(Frame(), ElementsAre("b frame", "b late"));
}

TEST_F(LifeCycleTest, CallbacksMayCreateDeactivateAndDestroy) {
    Probe& a = AddProbe("a");
    Probe& b = AddProbe("b");
    const Ref<Probe> c = AddProbe("c");
    Frame();
    // Changes apply to the frame under way. The new probe is created and enabled at once but gets
    // no frame callback until the next frame, though it joins in the late ones. The other two are
    // passed over from here on, although their turn had not yet come.
    a.on["frame"] = [&] {
        AddProbe("new");
        b.Object().SetActive(false);
        c->Object().DestroyNow();
        EXPECT_FALSE(c);
        // Comes last, since it destroys the probe whose callback is running.
        a.Object().DestroyNow();
    };
    EXPECT_THAT(Frame(), ElementsAre("a frame", "new create", "new enable", "b disable", "c disable", "c destroy",
                                     "a disable", "a destroy", "new first", "new late"));
    EXPECT_THROW(c->IsEnabled(), DestroyedObjectError);
}

TEST_F(LifeCycleTest, AnObjectThatDestroysItselfAtCreationTakesItsUncreatedChildrenAlong) {
    AddObject("a", [this](SceneObject& a) {
        // The object dies before it was enabled, so it gets no disable, and the child that was
        // never created hears nothing at all.
        AddProbe(a).on["create"] = [&a] { a.DestroyNow(); };
        AddProbe(a.AddChild("b"));
    });
    EXPECT_THAT(Taken(), ElementsAre("a create", "a destroy"));
    EXPECT_THAT(world.ActiveScene().Roots(), IsEmpty());
}

TEST_F(LifeCycleTest, AChildMayDestroyItsParentWhileItIsBeingDestroyed) {
    Probe& parent = AddProbe("parent");
    Probe& child = AddProbe(parent.Object().AddChild("child"));
    // The parent's destruction meets a child that is already being destroyed and must not start on
    // it again: its callbacks appear once.
    child.on["destroy"] = [&] { parent.Object().DestroyNow(); };
    Frame();
    child.Object().Destroy();
    EXPECT_THAT(Frame(), ElementsAre("parent frame", "child frame", "parent late", "child late", "child disable",
                                     "child destroy", "parent disable", "parent destroy"));
}

TEST_F(LifeCycleTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    // A throw costs the probe no later callback; it still gets its frame and late ones.
    AddProbe("a").on["first"] = [] { throw std::runtime_error("broken"); };
    AddProbe("b");
    EXPECT_THAT(Frame(), ElementsAre("a first", "b first", "a frame", "b frame", "a late", "b late"));
    EXPECT_THAT(log.TakeErrors(), ElementsAre("broken"));
}

TEST_F(LifeCycleTest, ASceneLoadReplacesAllButTheKeptObjects) {
    world.RegisterScene({"Next", "scenes/next", [this](Scene& scene) {
                             AddProbe(scene.AddObject("x"));
                             AddProbe(scene.AddObject("y"));
                         }});
    const Ref<Probe> old = AddProbe("old");
    world.KeepAcrossLoads(AddProbe("kept").Object());
    Frame();

    // An unknown name is refused at once, with an error that quotes it.
    EXPECT_FALSE(world.LoadScene("../Next"));
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("../Next")));
    // This only asks for the load. The old scene stays until the next frame begins.
    EXPECT_TRUE(world.LoadScene("Next", [this] { journal.push_back("loaded " + world.ActiveScene().Path()); }));
    EXPECT_TRUE(old);
    // The old objects go first, then the new ones are all created before one is enabled, and the
    // callback runs before their first frame. The kept object is not created again, and precedes
    // the new ones.
    EXPECT_THAT(Frame(), ElementsAre("old disable", "old destroy", "x create", "y create", "x enable", "y enable",
                                     "loaded scenes/next", "x first", "y first", "kept frame", "x frame", "y frame",
                                     "kept late", "x late", "y late"));
}

TEST_F(LifeCycleTest, ATemplateIsInspectedAsleepAndItsInstancesCanBeCopied) {
    const ObjectTemplate recipe("made", [this](SceneObject& object) { AddProbe(object); });
    // The template's object is fully built and can be searched, yet it receives no callback.
    EXPECT_NE(recipe.Inspect().Find<Probe>(), nullptr);
    EXPECT_THAT(Frame(), IsEmpty());

    SceneObject& holder = AddObject("holder");
    SceneObject& instance = holder.AddChild(recipe);
    instance.GetTransform().SetLocalPosition({1, 2, 3});
    const SceneObject& copy = instance.Copy(holder);
    EXPECT_THAT(Taken(), ElementsAre("made create", "made enable", "made create", "made enable"));
    EXPECT_THAT(copy.GetTransform().Position(), IsNear({1, 2, 3}));

    // A setup function that throws passes its exception to the caller and leaves no half-built
    // child: the holder keeps the two it had.
    EXPECT_THROW(holder.AddChild("bad", [](SceneObject&) { throw std::range_error(""); }), std::range_error);
    EXPECT_EQ(holder.ChildCount(), 2U);
}

Routine Count(Journal& journal, int frames) {
    for (int i = 0; i < frames; ++i) {
        journal.push_back(std::to_string(i));
        co_await NextFrame();
    }
}

Routine CountThenFail(Journal& journal) {
    // Counts to nothing and ends without waiting, so awaiting it must not cost a frame.
    co_await Count(journal, 0);
    co_await Count(journal, 2);
    throw std::runtime_error("after counting");
}

TEST_F(LifeCycleTest, RoutinesRunOnceAFrameAwaitOthersAndEndWithTheirObject) {
    Probe& a = AddProbe("a");
    a.on["first"] = [&] {
        // A disabled component still runs its routines; a deactivated object, as below, ends them.
        a.SetEnabled(false);
        a.StartRoutine(CountThenFail(journal));
    };
    EXPECT_THAT(Frame(), ElementsAre("a first", "a disable", "0"));
    EXPECT_THAT(Frame(), ElementsAre("1"));
    EXPECT_THAT(Frame(), IsEmpty());
    EXPECT_THAT(log.TakeErrors(), ElementsAre("after counting"));

    // A routine runs to its first wait as it starts, so both of these have written their "0"
    // before Frame() empties the journal. Just one "1" follows, since the first was stopped.
    a.StopRoutine(a.StartRoutine(Count(journal, 9)));
    a.StartRoutine(Count(journal, 9));
    EXPECT_THAT(Frame(), ElementsAre("1"));
    // Deactivation ends the routines for good; they do not resume when the object becomes active
    // again.
    a.Object().SetActive(false);
    a.Object().SetActive(true);
    EXPECT_THAT(Frame(), IsEmpty());
}

TEST(WorldLifetimeTest, NothingOutlivesItsWorld) {
    struct Counter final : Service {
        int value = 0;
    };
    // Declared outside the loop, so the second run can check that the first world took the object
    // along, even though it was to be kept across loads.
    Ref<SceneObject> kept;
    for (int run = 0; run < 2; ++run) {
        World world;
        EXPECT_THROW(World(), std::logic_error);
        EXPECT_FALSE(kept);
        // The service is made on first use and belongs to its world, so each run finds zero again.
        EXPECT_EQ(world.Use<Counter>().value++, 0);
        kept = world.ActiveScene().AddObject("kept");
        world.KeepAcrossLoads(*kept);
    }
    EXPECT_THROW(World::Current(), std::logic_error);
}

}  // namespace
}  // namespace Vorn::Testing
