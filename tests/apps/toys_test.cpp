#include "apps/vorn/objects/toys.h"

#include "apps/vorn/objects/furniture.h"
#include "support/rooms/room_test.h"
#include "vorn/engine/audio/audio_source.h"
#include "vorn/engine/core/data/random.h"
#include "vorn/engine/physics/physics.h"
#include "vorn/samples/objects/spawning/network_spawner.h"
#include "vorn/samples/objects/toys/audio_box.h"
#include "vorn/samples/objects/toys/firework.h"
#include "vorn/samples/objects/toys/follow_graspable.h"
#include "vorn/samples/objects/toys/sample_simple_flare.h"
#include "vorn/samples/objects/toys/simple_basketball.h"

namespace Vorn::Testing {
namespace {

using namespace App;
using namespace Samples;
using Rooms::RoomClient;

/// Two peers in one room. They share the test's physics, so each has a place of its own on one floor.
class ToysTest : public RoomTest {
protected:
    struct Player {
        template <class T>
        T& Toy() const {
            return *Ref(client.Object().FindInSubtree<T>());
        }

        /// Where the toy is, relative to this peer.
        template <class T>
        Vector3 Where() const {
            return client.GetTransform().PointToLocal(Toy<T>().GetTransform().Position());
        }

        template <class T>
        std::size_t Sparks() const {
            return Toy<T>().Object().template FindInSubtree<ParticleSystem>()->ParticleCount();
        }

        RoomClient& client;
        XR::Hand& hand;
    };

    ToysTest() {
        AddSolidBox(AddObject("Floor"), {200, 2, 200}, {0, -1, 0});
        Gather({&ann.client, &bob.client});
    }

    Player AddPlayer(std::string name, float x) {
        RoomClient& client = AddPeer(std::move(name), [&](SceneObject& peer) {
            peer.GetTransform().SetLocalPosition({x, 0, 0});
            auto& spawner = peer.Add<NetworkSpawner>();
            spawner.catalogue = {SpawnableTemplates()};
            AddFireworksBox(peer, {-2, 0, 0});
            AddFlare(peer, FlareFoot);
        });
        return {client, AddAt(client.Object(), "Hand", HandRest).Add<XR::Hand>()};
    }

    void Sync() { Settle({&ann.client, &bob.client}); }

    /// Steps until `done`, for at most so many frames of the test's own clock.
    bool Within(int frames, const std::function<bool()>& done) {
        while (frames-- > 0 && !done()) Step();
        return done();
    }

    /// Stops the owner's simulation, and has the other peer catch up with it.
    void FreezeAndSync() {
        Physics::Current().autoSimulate = false;
        Step(2);
        Sync();
        Physics::Current().autoSimulate = true;
    }

    static constexpr Vector3 HandRest{0, 1.2F, 0};
    static constexpr Vector3 FlareFoot{-3, 1, 0};
    Player ann = AddPlayer("Ann", 0);
    Player bob = AddPlayer("Bob", 40);
};

TEST_F(ToysTest, AFireworkWaitsInTheHandThenRisesAndSparklesOnBothPeers) {
    // Taken from its box, a firework waits in the hand without knocking the box away.
    const Vector3 inTheBox = ann.Where<FireworksBox>();
    ann.hand.GetTransform().SetLocalPosition(inTheBox);
    ann.Toy<FireworksBox>().Use(ann.hand);
    Step(25);
    EXPECT_THAT(ann.Where<FireworksBox>(), IsNear(inTheBox, 0.01F)) << "The firework knocked its box away.";

    // Bob sees it in Ann's hand, unlit.
    ann.hand.GetTransform().SetLocalPosition(HandRest);
    Sync();  // Bob has the firework from here on: the poses that follow find his copy.
    FreezeAndSync();
    EXPECT_THAT(bob.Where<Firework>(), IsNear(HandRest));
    EXPECT_EQ(bob.Sparks<Firework>(), 0U);

    // Lit, it rises on both peers alike, and sparkles on both.
    ann.Toy<Firework>().Use(ann.hand);
    Step(100);
    FreezeAndSync();
    EXPECT_GT(ann.Where<Firework>().y, 6);
    EXPECT_THAT(bob.Where<Firework>(), IsNear(ann.Where<Firework>()));
    Step(5);
    EXPECT_GT(ann.Sparks<Firework>(), 0U);
    EXPECT_GT(bob.Sparks<Firework>(), 0U);
}

TEST_F(ToysTest, AFireworkRisesAlikeAtAnyFrameRateAndTheFloorStopsIt) {
    const auto heightAfterTwoSeconds = [&](int framesASecond) {
        Random::Seed(1);
        SceneObject& object = NetworkSpawner::Spawn(ann.client, ToyTemplates::Current().firework);
        object.Require<Firework>().Attach(ann.hand);
        Step();
        object.Require<Firework>().Use(ann.hand);
        Step(1, 0ms);  // It lifts off at the end of a frame, however long that is.
        Step(2 * framesASecond, 1'000'000'000ns / framesASecond);
        const float height = object.GetTransform().Position().y;
        object.DestroyNow();
        return height;
    };
    const float slow = heightAfterTwoSeconds(20);
    EXPECT_GT(slow, 6);
    EXPECT_NEAR(heightAfterTwoSeconds(144), slow, slow * 0.03F);

    // Pointed down, it stops at the floor.
    ann.hand.GetTransform().SetLocalRotation(Euler(180, 0, 0));
    EXPECT_GT(heightAfterTwoSeconds(60), -0.05F);
}

TEST_F(ToysTest, ABallBouncesAndIsThrownCaughtAndThrownBack) {
    // A ball dropped bounces.
    NetworkSpawner::Spawn(ann.client, ToyTemplates::Current().basketball);
    ASSERT_TRUE(Within(50, [&] { return ann.Where<SimpleBasketball>().y < 0.25F; }));
    EXPECT_TRUE(Within(50, [&] { return ann.Where<SimpleBasketball>().y > 0.7F; }));
    Sync();

    const auto catchAndThrow = [&](const Player& thrower, const Player& watcher, float speed) {
        auto& ball = thrower.Toy<SimpleBasketball>();
        ball.Grasp(thrower.hand);
        Step();
        // The first brings the thrower's poses to the watcher, which owns the ball no more and stops sending its own;
        // the second brings the last of those it sent before, which would take the ball from the thrower.
        Sync();
        Sync();
        Step(10);
        EXPECT_THAT(thrower.Where<SimpleBasketball>(), IsNear(HandRest, 0.01F));

        thrower.hand.velocity = {0, 2, speed};
        ball.Release(thrower.hand);
        EXPECT_EQ(ball.Object().Require<RigidBody>().Velocity(), thrower.hand.velocity);
        Step(25);
        FreezeAndSync();
        EXPECT_NEAR(thrower.Where<SimpleBasketball>().z, speed / 2, 0.15F);
        EXPECT_THAT(watcher.Where<SimpleBasketball>(), IsNear(thrower.Where<SimpleBasketball>()));
        EXPECT_TRUE(ball.owner);
        EXPECT_FALSE(watcher.Toy<SimpleBasketball>().owner);
    };
    // Each catches the ball where it lies and throws it to the other side: the thrower owns it, and the watcher sees
    // it where the thrower does.
    catchAndThrow(ann, bob, 4);
    catchAndThrow(bob, ann, -4);
    catchAndThrow(ann, bob, 2);
}

TEST_F(ToysTest, AFlareRestsInItsHolderUntilGraspedAndBurnsWhileUsed) {
    // Bob's copy rests in its holder.
    Step(25);
    EXPECT_EQ(bob.Toy<SampleSimpleFlare>().GetTransform().LocalPosition(), Vector3());

    // Grasped and used, it burns in Ann's hand for Bob too.
    auto& flare = ann.Toy<SampleSimpleFlare>();
    flare.Grasp(ann.hand);
    flare.Use(ann.hand);
    Sync();
    Step(5);
    EXPECT_THAT(bob.Where<SampleSimpleFlare>(), IsNear(HandRest));
    EXPECT_GT(bob.Sparks<SampleSimpleFlare>(), 0U);

    // Let go, it falls to the floor and goes out on both peers.
    flare.UnUse(ann.hand);
    flare.Release(ann.hand);
    Sync();
    Step(100);
    FreezeAndSync();
    EXPECT_NEAR(ann.Where<SampleSimpleFlare>().y, 0.1F, 0.1F);
    EXPECT_THAT(bob.Where<SampleSimpleFlare>(), IsNear(ann.Where<SampleSimpleFlare>()));
    EXPECT_EQ(bob.Sparks<SampleSimpleFlare>(), 0U);
}

TEST_F(ToysTest, APoseThatIsNotFiniteChangesNothing) {
    NetworkSpawner::Spawn(ann.client, ToyTemplates::Current().basketball);
    NetworkSpawner::Spawn(ann.client, ToyTemplates::Current().firework);
    const auto send = [](Messaging::INetworkComponent& toy, const std::string& text) {
        toy.ProcessMessage(Messaging::ReferenceCountedSceneGraphMessage::Rent(text));
    };
    for (const std::string number : {"1e999", "1e39", "null"}) {
        const std::string pose = R"({"position":{"x":0,"y":)" + number + R"(,"z":0}})";
        const std::string state = R"({"fired":true,"lit":true,"transform":)" + pose + "}";
        EXPECT_THROW(send(ann.Toy<SimpleBasketball>(), pose), JsonError);
        EXPECT_THROW(send(ann.Toy<Firework>(), state), JsonError);
        EXPECT_THROW(send(ann.Toy<SampleSimpleFlare>(), state), JsonError);
    }
    Step(5);
    EXPECT_TRUE(ann.Toy<SimpleBasketball>().owner);
    EXPECT_EQ(ann.Sparks<Firework>() + ann.Sparks<SampleSimpleFlare>(), 0U);
}

TEST_F(ToysTest, AHeapOfOtherPeersToysGivesThePhysicsNothingToDo) {
    auto& spawner = bob.Toy<NetworkSpawner>();
    const auto& toys = ToyTemplates::Current();
    const auto spawn = [&](const ObjectTemplate& toy) -> SceneObject& {
        return spawner.Instantiate(spawner.ResolveIndex(toy), Messaging::NetworkId::Unique(), false);
    };
    SceneObject& ball = spawn(toys.basketball);
    SceneObject& firework = spawn(toys.firework);
    Step(2);
    EXPECT_TRUE(ball.Require<RigidBody>().IsKinematic());
    EXPECT_FALSE(firework.Require<Collider>().IsActiveAndEnabled());
}

TEST_F(ToysTest, TheMusicBoxIsCarriedDroppedAndSwitchedAndTheBalloonKeepsItsOffset) {
    // Each use switches the music box's sound; it is carried in the hand, and falls when let go.
    SceneObject& box = AddMusicBox(ann.client.Object(), {3, 0, 0});
    auto& music = box.Require<AudioBox>();
    for (const bool playing : {true, false}) {
        music.Use(ann.hand);
        EXPECT_EQ(box.Require<AudioSource>().IsPlaying(), playing);
    }
    music.Grasp(ann.hand);
    Step(10);
    EXPECT_THAT(ann.Where<AudioBox>(), IsNear(HandRest));
    music.Release(ann.hand);
    Step(50);
    EXPECT_LT(ann.Where<AudioBox>().y, 0.2F);

    // A grasped balloon keeps its offset from the hand, and turns with it.
    SceneObject& balloon = AddBalloon(ann.client.Object(), {});
    balloon.GetTransform().SetLocalPose(HandRest + Axis::Forward, Euler(0, 10, 0));
    balloon.Require<FollowGraspable>().Grasp(ann.hand);
    ann.hand.GetTransform().SetLocalPose({0, 2, 0}, Euler(0, 90, 0));
    Step();
    EXPECT_THAT(ann.Where<FollowGraspable>(), IsNear({1, 2, 0}));
    EXPECT_THAT(balloon.GetTransform().Rotation(), IsTurnedLike(Euler(0, 100, 0)));
}

}  // namespace
}  // namespace Vorn::Testing
