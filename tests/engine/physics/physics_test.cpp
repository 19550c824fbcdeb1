/*
 * Checks rays, trigger contacts and moving bodies through the public interface of the physics
 * world. PhysicsTest places unit shapes, scaled to size, and ContactLog writes down contacts as
 * "+name" and "-name" in the order they are told. Most tests set up a scene, let Step run until it
 * has settled, and compare places, speeds or log entries with values that follow from the sizes.
 * Transforms may be moved directly, and the simulation has to pick that up.
 */
#include "vorn/engine/physics/physics.h"

#include "support/world_test.h"

namespace Vorn::Testing {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Gt;
using testing::IsEmpty;
using testing::Lt;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

class ContactLog final : public Component {
public:
    std::function<void(Collider&)> onBegin;

    // Empties the log as well, so each check sees only what happened since the last one.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }

private:
    void OnTriggerBegin(Collider& other) override {
        // Logged before the callback runs, since the callback may destroy the other object and
        // cause its end entry.
        entries.push_back("+" + other.Object().name);
        if (onBegin) onBegin(other);
    }
    void OnTriggerEnd(Collider& other) override { entries.push_back("-" + other.Object().name); }

    std::vector<std::string> entries;
};

class PhysicsTest : public WorldTest {
protected:
    template <class Shape>
    SceneObject& Place(std::string name, const Vector3& position, const Vector3& scale = Vector3(1)) {
        SceneObject& object = AddObject(std::move(name));
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        object.Add<Shape>();
        return object;
    }

    /// Its top is at height 0.
    SceneObject& AddFloor() { return Place<BoxCollider>("floor", {0, -0.05F, 0}, {40, 0.1F, 40}); }

    /// Of radius 0.1.
    RigidBody& AddBall(const Vector3& position) {
        // The unit sphere has radius 0.5, which the scale of 0.2 turns into 0.1.
        return Place<SphereCollider>("ball", position, Vector3(0.2F)).Add<RigidBody>();
    }

    /// A trigger of radius 0.1 without a body.
    ContactLog& AddHand(const Vector3& position) {
        SceneObject& hand = Place<SphereCollider>("hand", position, Vector3(0.2F));
        hand.Require<Collider>().isTrigger = true;
        return hand.Add<ContactLog>();
    }

    Physics& physics = Physics::Current();
};

TEST_F(PhysicsTest, RaysHitScaledAndTurnedShapesFromOutside) {
    // Turned by 90 degrees, the side of length 4 lies along z from 3 to 7, and the box reaches
    // only 1 to either side in x.
    Place<BoxCollider>("box", {0, 0, 5}, {4, 1, 2}).GetTransform().SetRotation(Euler(0, 90, 0));
    // The radius follows the largest scale without its sign: 0.5 * 2 = 1. A ray 0.6 beside the
    // centre thus meets it 0.8 before the centre, at 5 - 0.8 = 4.2.
    Place<SphereCollider>("sphere", {10, 0, 5}, {1, -2, 1});
    // Radius 0.5 and 4 high, so the round caps begin 1.5 from the centre. At height 1.8 a ray is
    // 0.3 into the cap and enters 0.4 before the axis, at 4.6.
    Place<CapsuleCollider>("capsule", {20, 0, 5}, {1, 2, 1});

    struct Case {
        Ray ray;
        float distance;
        Vector3 normal;
    };
    for (const auto& [ray, distance, normal] : {
             Case{{{0, 0, 0}, Axis::Forward}, 3, -Axis::Forward},
             Case{{{10.6F, 0, 0}, Axis::Forward}, 4.2F, {0.6F, 0, -0.8F}},
             Case{{{20, 1, 0}, Axis::Forward}, 4.5F, -Axis::Forward},
             Case{{{20, 1.8F, 0}, Axis::Forward}, 4.6F, {0, 0.6F, -0.8F}},
             Case{{{20, -9, 5}, Axis::Up}, 7, -Axis::Up},
             Case{{{0, 0, 5}, Axis::Right}, 9, -Axis::Right},
         }) {
        const auto hit = physics.Raycast(ray);
        ASSERT_TRUE(hit) << distance;
        EXPECT_THAT(hit->point, IsNear(ray.PointAt(distance)));
        EXPECT_THAT(hit->normal, IsNear(normal));
    }
    // In turn: beside the box, from inside the capsule, above the capsule, without a direction,
    // and from no valid place.
    for (const Ray& miss : {Ray({1.1F, 0, 0}, Axis::Forward), Ray({20, 0, 5}, Axis::Up),
                            Ray({20, 2.1F, 0}, Axis::Forward), Ray({}, {}), Ray({NaN, 0, 0}, Axis::Forward)}) {
        EXPECT_FALSE(physics.Raycast(miss));
    }
}

TEST_F(PhysicsTest, CastsHonourDistanceLayersTriggersAndSynchronisation) {
    Place<BoxCollider>("ignored", {0, 0, 2}).layer = Layers::IgnoreRaycast;
    Place<BoxCollider>("trigger", {0, 0, 4}).Require<Collider>().isTrigger = true;
    SceneObject& wall = Place<BoxCollider>("wall", {0, 0, 6});
    const auto seen = [this](float length, const CastFilter& filter = {}) {
        const auto hit = physics.Linecast({}, Axis::Forward * length, filter);
        return hit ? hit->collider->Object().name : "";
    };
    // By default a cast sees triggers but passes over the IgnoreRaycast layer.
    EXPECT_EQ(seen(9), "trigger");
    EXPECT_EQ(seen(9, {.layers = Layers::All}), "ignored");
    EXPECT_EQ(seen(9, {.triggers = Triggers::Ignore}), "wall");
    EXPECT_EQ(seen(3), "");

    // The next cast must notice the move without a step in between.
    wall.GetTransform().SetPosition({0, 0, 3});
    EXPECT_EQ(seen(3), "wall");

    physics.autoSyncTransforms = false;
    wall.GetTransform().SetPosition({0, 0, 6});
    // With automatic synchronisation off, casts go on seeing the wall at its old place until
    // SyncTransforms is called.
    EXPECT_EQ(seen(3), "wall");
    physics.SyncTransforms();
    EXPECT_EQ(seen(3), "");
}

TEST_F(PhysicsTest, ATriggerMeetsFixedKinematicAndSleepingBodies) {
    AddFloor();
    SceneObject& fixed = Place<BoxCollider>("fixed", {0, 0.5F, 0});
    SceneObject& kinematic = Place<CapsuleCollider>("kinematic", {3, 0.5F, 0});
    kinematic.Add<RigidBody>().SetKinematic(true);
    SceneObject& sleeping = Place<BoxCollider>("sleeping", {6, 0.5F, 0});
    const RigidBody& sleeper = sleeping.Add<RigidBody>();
    ContactLog& hand = AddHand({0, 9, 0});
    // Long enough for the box to come to rest on the floor. The hand waits far above, out of reach
    // of all three.
    Step(150);
    ASSERT_EQ(sleeper.Velocity(), Vector3());

    for (SceneObject* target : {&fixed, &kinematic, &sleeping}) {
        ContactLog& touched = target->Add<ContactLog>();
        const auto hold = [&](float gap) {
            // Half the target's width plus the hand's radius is 0.6, so the surfaces are exactly
            // gap apart, and a negative gap means overlap.
            hand.GetTransform().SetPosition(target->GetTransform().Position() + Axis::Right * (0.6F + gap));
            Step(2);
            return hand.Take();
        };
        EXPECT_THAT(hold(0.005F), IsEmpty());
        EXPECT_THAT(hold(-0.005F), ElementsAre("+" + target->name));
        // Moving deeper into the target is still the same contact and must not be told again.
        EXPECT_THAT(hold(-0.6F), IsEmpty());
        EXPECT_THAT(hold(0.005F), ElementsAre("-" + target->name));
        EXPECT_THAT(touched.Take(), ElementsAre("+hand", "-hand"));
    }
}

TEST_F(PhysicsTest, DestroyingAColliderEndsItsContactEvenFromTheCallback) {
    ContactLog& hand = AddHand({});
    Place<BoxCollider>("a", {});
    SceneObject& b = Place<BoxCollider>("b", {});
    // Destroys the object being reported and also one whose contact is still due. The first must
    // get its end entry, and b, gone before its beginning was told, must get no entry at all.
    hand.onBegin = [&b](Collider& other) {
        other.Object().DestroyNow();
        b.DestroyNow();
    };
    Step(2);
    EXPECT_THAT(hand.Take(), ElementsAre("+a", "-a"));
}

TEST_F(PhysicsTest, CollidersOnChildrenShapeTheBodyAboveThem) {
    AddFloor();
    SceneObject& table = AddObject("table", [](SceneObject& object) {
        object.GetTransform().SetPosition({0, 3, 0});
        object.GetTransform().SetLocalScale(Vector3(2));
        // Under the scale of 2 the legs stand at x 2 and 6 and reach 2 below the body's origin, so
        // the table comes to rest at height 2. The origin lies beside both legs, so it would tip
        // over if its weight were centred there.
        for (const float x : {1.0F, 3.0F}) {
            SceneObject& leg = object.AddChild("leg");
            leg.GetTransform().SetLocalPosition({x, -0.5F, 0});
            leg.Add<BoxCollider>();
        }
        object.AddChild("aura").Add<SphereCollider>([](SphereCollider& aura) {
            aura.center = {1, 0, 0};
            aura.radius = 0.1F;
            aura.isTrigger = true;
        });
        object.Add<RigidBody>();
        object.Add<ContactLog>();
    });
    AddHand({6, 0.5F, 0});
    Step(100);
    EXPECT_THAT(table.GetTransform().Position(), IsNear({0, 2, 0}, 0.05F));
    // The hand overlaps a leg, but the contact reaches the log on the body's object. The trigger
    // among the legs reports nothing, as they share its body.
    EXPECT_THAT(table.Require<ContactLog>().Take(), ElementsAre("+hand"));
}

TEST_F(PhysicsTest, ForcesLastOneStepAndManualSteppingAloneMovesTime) {
    physics.autoSimulate = false;
    RigidBody& body = AddObject("shapeless").Add<RigidBody>();
    body.useGravity = false;
    body.mass = 2;
    body.AddForce({100, 0, 0});
    body.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    // Ordinary frames must leave the body and its waiting forces alone.
    Step(3);
    EXPECT_EQ(body.Position(), Vector3());

    physics.Simulate(0.02F);
    // The force acted in the first call only: 100 / 2 * 0.02 = 1. Kept for this one too, it would
    // add another 9.
    physics.Simulate(0.18F);
    Step();
    EXPECT_THAT(body.Velocity(), IsNear({1, 0, 3}));
    EXPECT_THAT(body.GetTransform().Position(), IsNear({0.2F, 0, 0.6F}));
}

TEST_F(PhysicsTest, ABallReboundsFromAThinFloorAtAnySpeedAndGainsNoEnergy) {
    AddFloor();
    for (const float speed : {2.0F, 7.0F, 60.0F}) {
        // Different heights make the ball meet the floor at different moments within a step. At
        // speed 60 it crosses the floor's thickness of 0.1 in under 2 ms, so looking only at
        // places between steps could miss it.
        for (const float height : {0.5F, 0.57F, 0.63F, 1.0F, 1.25F}) {
            RigidBody& ball = AddBall({0, height, 0});
            ball.bounciness = 0.8F;
            ball.useGravity = false;
            ball.SetVelocity({0, -speed, 0});
            Step(40);
            // A positive ratio means it came back up. Some loss below the bounciness of 0.8 is
            // allowed, a gain is not.
            EXPECT_THAT(ball.Velocity().y / speed, AllOf(Gt(0.65F), Lt(0.81F))) << speed << " from " << height;
            ball.Object().DestroyNow();
        }
    }
}

TEST_F(PhysicsTest, ASleepingBallWakesWhenPushedHeldOrLeftWithoutSupport) {
    SceneObject& floor = AddFloor();
    RigidBody& ball = AddBall({0, 0.1F, 0});
    // Gives the ball time to fall asleep, so that the push has to wake it.
    Step(150);
    ball.AddForce({0, 3, 0}, ForceMode::VelocityChange);
    Step(10);
    EXPECT_GT(ball.Position().y, 0.4F);

    ball.SetKinematic(true);
    ball.GetTransform().SetPosition({2, 1, 0});
    Step(10);
    // A kinematic body stays exactly where it was put, with no pull from gravity.
    EXPECT_EQ(ball.GetTransform().Position(), Vector3(2, 1, 0));

    ball.SetKinematic(false);
    Step(200);
    EXPECT_THAT(ball.Position(), IsNear({2, 0.1F, 0}, 0.02F));

    // Lowers the floor's top to -1, so the ball must wake, fall and rest its radius above it, at
    // -0.9.
    floor.GetTransform().SetPosition({0, -1.05F, 0});
    Step(200);
    EXPECT_NEAR(ball.Position().y, -0.9F, 0.02F);
    // Taking the support away altogether must wake the ball as well.
    floor.Destroy();
    Step(50);
    EXPECT_LT(ball.Position().y, -3);
}

TEST_F(PhysicsTest, ABodyIsShownMovingEvenlyBetweenSteps) {
    RigidBody& ball = AddBall({});
    ball.useGravity = false;
    ball.SetVelocity({1, 0, 0});
    // Frames of 7 ms seldom end on a physics step, so the shown place must be blended between
    // steps. The first frames let that get going.
    Step(3, 7ms);
    for (int frame = 0; frame < 20; ++frame) {
        const float before = ball.GetTransform().Position().x;
        Step(1, 7ms);
        // At speed 1 each frame must show 0.007 of movement, without standing still or jumping.
        EXPECT_NEAR(ball.GetTransform().Position().x - before, 0.007F, 1e-5F);
    }
}

TEST_F(PhysicsTest, WildPosesAndForcesHarmNothing) {
    AddFloor();
    AddHand({0, 5, 0});
    RigidBody& bystander = AddBall({3, 0.1F, 0});
    RigidBody& ball = AddBall({0, 0.1F, 0});
    // The last value is finite but near the limit of float, so sums and squares of it overflow.
    for (const float wild : {NaN, Physics::Unlimited, 3e38F}) {
        ball.AddForce(Vector3(wild));
        ball.AddForce(Vector3(wild), ForceMode::VelocityChange);
        Step();
        EXPECT_TRUE(IsFinite(ball.Position()));

        ball.GetTransform().SetPosition(Vector3(wild));
        Step();
        // The ball's impossible place must not spoil the search: a ray down from height 1 still
        // finds the floor.
        EXPECT_EQ(physics.Raycast({{0, 1, 0}, -Axis::Up}).value().collider->Object().name, "floor");

        // One valid place and speed must be enough to bring the ball back to normal before the
        // next value.
        ball.GetTransform().SetPosition({0, 0.5F, 0});
        ball.SetVelocity({});
        Step(50);
        EXPECT_THAT(ball.Position(), IsNear({0, 0.1F, 0}, 0.02F));
    }
    // Nothing touched this ball, so any shift would mean that the wild values had spread to other
    // bodies.
    EXPECT_THAT(bystander.Position(), IsNear({3, 0.1F, 0}, 0.02F));
}

}  // namespace
}  // namespace Vorn::Testing
