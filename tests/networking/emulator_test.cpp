/*
 * Tests the in-process network emulator and the TimeManager that it depends on. Three peers under
 * one emulator send through their own routers, and their postboxes show what arrives and when. The
 * other tests check how a TimeManager takes over the stepping of the shared Physics and hands it
 * back.
 */
#include "support/networking/postbox.h"
#include "support/world_test.h"
#include "vorn/engine/physics/physics.h"
#include "vorn/networking/emulator/internal_emulator.h"
#include "vorn/networking/messages/message_pool.h"

namespace Vorn::Testing {
namespace {

using Networking::InternalEmulator;
using testing::ElementsAre;
using testing::IsEmpty;
using TimeManagement::TimeManager;
using TimeManagement::TimeMode;

class EmulatorTest : public WorldTest {
protected:
    InternalEmulator& AddEmulator(bool withTimeManager = true) {
        // The whole tree is put together in the callback, and the step after it lets the peers
        // connect before a test sends.
        SceneObject& root = AddObject("emulator", [&](SceneObject& object) {
            object.Add<InternalEmulator>();
            if (withTimeManager) object.Add<TimeManager>();
            for (Postbox*& peer : peers) {
                SceneObject& child = object.AddChild("peer");
                child.Add<Messaging::NetworkScene>();
                peer = &child.Add<Postbox>();
            }
        });
        Step();
        return root.Require<InternalEmulator>();
    }

    std::array<Postbox*, 3> peers{};
};

TEST_F(EmulatorTest, AMessageReachesTheOthersAfterItsLatencyAndInOrder) {
    InternalEmulator& emulator = AddEmulator();
    emulator.latency = 0.1F;
    peers[0]->context.Send("slow");
    emulator.latency = 0;
    peers[0]->context.Send("fast");
    // A step lasts 20 ms, so after four of them 80 of the 100 ms have passed. The message without
    // latency waits as well, since it may not overtake the first.
    Step(4);
    EXPECT_THAT(peers[1]->received, IsEmpty());

    // This affects what is sent from now on. The two messages on their way still arrive in the
    // fifth step, and the dropped one must also go back to the pool.
    emulator.connected = false;
    peers[0]->context.Send("dropped");
    Step();
    EXPECT_THAT(peers[0]->received, IsEmpty());
    EXPECT_THAT(peers[1]->received, ElementsAre("slow", "fast"));
    EXPECT_THAT(peers[2]->received, ElementsAre("slow", "fast"));
    EXPECT_EQ(Networking::MessagePool::Shared().RentedCount(), 0U);
}

TEST_F(EmulatorTest, WithoutATimeManagerThereIsOneError) {
    AddEmulator(false);
    peers[0]->context.Send("lost");
    // Three steps show that the error is not repeated in each frame.
    Step(3);
    EXPECT_THAT(log.TakeErrors(), ElementsAre(testing::HasSubstr("needs a Vorn.TimeManagement.TimeManager")));
}

TEST_F(EmulatorTest, TheTimeManagerStepsThePhysicsAndGivesItBack) {
    RigidBody& body = AddObject("ball", [](SceneObject& ball) {
                          ball.Add<SphereCollider>();
                          ball.Add<RigidBody>();
                      }).Require<RigidBody>();
    // In free fall each physics step adds gravity times the step's length to the velocity, so
    // dividing by both gives the number of steps. Rounding absorbs the float error.
    const auto stepsFallen = [&] {
        return std::lround(body.Velocity().y / Physics::Current().gravity.y / Time::PhysicsStep);
    };
    TimeManager& time = AddObject("time").Add<TimeManager>();
    Step(3);
    // Both are in microseconds. Physics runs one step ahead of the 60,000 that have passed, and so
    // has made four steps of 20,000.
    EXPECT_THAT((std::array{time.Time(), time.physicsTime}), ElementsAre(60'000, 80'000));
    EXPECT_EQ(stepsFallen(), 4);

    time.mode = TimeMode::SystemTime;
    // 65,000 is still short of the 80,000 that physics has reached, so no further step is due.
    Step(1, 5ms);
    EXPECT_NEAR(time.gameTime, 65'000, 1);
    EXPECT_THROW(time.Epoch(TimeManagement::Epochs::Day), std::logic_error);

    time.DestroyNow();
    Step(2);
    // The world steps the physics itself again, once in each of the two frames.
    EXPECT_EQ(stepsFallen(), 6);
    EXPECT_TRUE(Physics::Current().autoSyncTransforms);
}

TEST_F(EmulatorTest, ThePhysicsIsGivenBackOnlyWhenTheLastTimeManagerGoes) {
    Physics& physics = Physics::Current();
    TimeManager& first = AddObject("first").Add<TimeManager>();
    TimeManager& second = AddObject("second").Add<TimeManager>();
    Step();
    first.DestroyNow();
    Step();
    // Both flags must still be off, and below both must be on again as soon as the second manager
    // is destroyed, without a step.
    EXPECT_FALSE(physics.autoSimulate || physics.autoSyncTransforms);
    second.DestroyNow();
    EXPECT_TRUE(physics.autoSimulate && physics.autoSyncTransforms);
}

}  // namespace
}  // namespace Vorn::Testing
