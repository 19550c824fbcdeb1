#include "support/rooms/room_test.h"
#include "vorn/samples/objects/boids/boids_manager.h"
#include "vorn/samples/objects/boids/boids_transforms_component.h"

namespace Vorn::Testing {
namespace {

using namespace Samples::Boids;
using Messaging::TransformMessage;
using Rooms::RoomClient;
using testing::SizeIs;

struct Motion {
    Vector3 position;
    Vector3 velocity;
};

class BoidsTest : public RoomTest {
protected:
    static void MakeFlock(SceneObject& object, int count) {
        auto& flock = object.Add<Boids>();
        flock.boidTemplate = {"Boid", [](SceneObject& boid) { boid.Add<BoidState>(); }};
        flock.numberLocalBoids = count;
        flock.bounds = {.extents = Vector3(10)};
    }

    Boids& AddFlock(const std::vector<Motion>& motions) {
        const auto build = [&](SceneObject& object) { MakeFlock(object, static_cast<int>(motions.size())); };
        auto& flock = sky.AddChild("Flock", build).Require<Boids>();
        for (std::size_t i = 0; i < motions.size(); ++i) {
            flock.boids[i]->GetTransform().SetLocalPosition(motions[i].position);
            flock.boids[i]->Require<BoidState>().velocity = motions[i].velocity;
        }
        return flock;
    }

    static void ExpectBoid(const Boids& flock, int index, const Motion& expected) {
        EXPECT_THAT(flock.boids[index]->GetTransform().LocalPosition(), IsNear(expected.position));
        EXPECT_THAT(flock.boids[index]->Require<BoidState>().velocity, IsNear(expected.velocity));
    }

    static SceneObject& AddManager(const RoomClient& peer) {
        return peer.Object().AddChild("Flocks", [](SceneObject& object) {
            object.Add<BoidsManager>().boidsTemplate = {"Flock", [](SceneObject& flock) {
                                                            MakeFlock(flock, 3);
                                                            flock.Add<BoidsTransformsComponent>();
                                                        }};
        });
    }

    static std::vector<Boids*> Flocks(const RoomClient& peer) { return peer.Object().FindAllInSubtree<Boids>(); }

    SceneObject& sky = AddObject("Sky");
};

TEST_F(BoidsTest, AStepFollowsTheRulesBoidByBoidAndIsAtMostATenthOfASecond) {
    const Boids& flock = AddFlock({{{0, 0, 0}, {0, 4, 0}}, {{2, 0, 0}, {0, 6, 0}}});
    Step(1, 300ms);
    // Both share (0, 0.005, 0). The first is pulled by 0.1 and pushed by -0.5 along x.
    ExpectBoid(flock, 0, {{-0.04F, 0.4005F, 0}, {-0.4F, 4.005F, 0}});
    // The second is pulled by -0.1, and pushed by a quarter of (2.04, -0.4005, 0) from where the first is now.
    ExpectBoid(flock, 1, {{2.041F, 0.5904875F, 0}, {0.41F, 5.904875F, 0}});
}

TEST_F(BoidsTest, AFlockSeesItsSiblingsOnlyUnderGlobalInfluence) {
    const Boids& sociable = AddFlock({{{0, 0, 0}}});
    Boids& aloof = AddFlock({{{8, 0, 0}}});
    aloof.globalInfluence = false;
    Step(1, 100ms);
    ExpectBoid(sociable, 0, {{0.04F, 0, 0}, {0.4F, 0, 0}});
    ExpectBoid(aloof, 0, {{8, 0, 0}, {}});
}

TEST_F(BoidsTest, SpeedIsCappedAndAWallTurnsABoidWithoutMovingIt) {
    const Boids& flock = AddFlock({{{9.5F, -9.5F, 0}, {30, -40, 0}}});
    Step(1, 100ms);
    ExpectBoid(flock, 0, {{10.4F, -10.7F, 0}, {-9, 12, 0}});
}

TEST_F(BoidsTest, TheNumberOfBoidsIsReadAtEveryStepAndLimitsWhoIsSeenButNotWhoFlies) {
    Boids& flock = AddFlock({{{0, 0, 0}, {1, 0, 0}}, {{4, 0, 0}, {0, 1, 0}}});
    flock.numberLocalBoids = 0;
    Step(1, 100ms);
    ExpectBoid(flock, 0, {{0, 0, 0}, {1, 0, 0}});
    ExpectBoid(flock, 1, {{4, 0, 0}, {0, 1, 0}});

    flock.numberLocalBoids = 1;
    Step(1, 100ms);
    // Only the first is seen. Alone, it is its own centre and has nobody to push it: it only takes its share of its own
    // velocity, (0.0005, 0, 0).
    ExpectBoid(flock, 0, {{0.10005F, 0, 0}, {1.0005F, 0, 0}});
    // The second flies too: pulled by (-0.4, 0, 0) towards where the first was, given the same share, and pushed by a
    // quarter of (3.89995, 0, 0), from where the first is now.
    ExpectBoid(flock, 1, {{4.05754875F, 0.1F, 0}, {0.5754875F, 1, 0}});
}

TEST_F(BoidsTest, AFlockThatIsAbsurdlyFarAwayDoesNotSpoilTheOthers) {
    const Boids& own = AddFlock({{{1, 0, 0}, {0, 1, 0}}});
    const Vector3 farthest(std::numeric_limits<float>::max());
    AddFlock({{farthest}, {farthest}});
    Step(2);
    ExpectBoid(own, 0, {{1, 0, 0}, {}});
}

TEST_F(BoidsTest, PeersWhoKnowEachOtherAlreadyCopyEachOthersFlocks) {
    RoomClient& ann = AddPeer("Ann");
    RoomClient& bob = AddPeer("Bob");
    Gather({&ann, &bob});
    // Ann's flock is announced before Bob has a manager, and his after hers is known: each copies the other's.
    AddManager(ann);
    Settle({&ann, &bob});
    SceneObject& bobsManager = AddManager(bob);
    Settle({&ann, &bob});

    ASSERT_THAT(Flocks(ann), SizeIs(2));
    ASSERT_THAT(Flocks(bob), SizeIs(2));
    Boids& original = *Flocks(ann)[0];
    Boids& copy = *Flocks(bob)[1];
    EXPECT_EQ(original.Object().name, "My Flock #" + original.Id().ToString());
    EXPECT_EQ(copy.Object().name, "Remote Flock #" + original.Id().ToString());

    // With both flocks still, the copy stands as the original does.
    original.SetEnabled(false);
    copy.SetEnabled(false);
    original.boids[2]->GetTransform().SetLocalRotation(Euler(10, 20, 30));
    Settle({&ann, &bob});
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.boids[i]->GetTransform().LocalPosition(), original.boids[i]->GetTransform().LocalPosition());
    }
    EXPECT_THAT(copy.boids[2]->GetTransform().LocalRotation(), IsTurnedLike(Euler(10, 20, 30)));

    // Bob leaves the scene and comes back, with a new flock in place of his first.
    bobsManager.DestroyNow();
    AddManager(bob);
    Settle({&ann, &bob});
    ASSERT_THAT(Flocks(ann), SizeIs(2));
    EXPECT_EQ(Flocks(ann)[1]->Id(), Flocks(bob)[0]->Id());
}

TEST_F(BoidsTest, BadAnnouncementsAndPosesAreRefused) {
    RoomClient& ann = AddPeer("Ann");
    RoomClient& vandal = AddPeer("Vandal");
    RoomClient& bob = AddPeer("Bob");
    AddManager(ann);
    AddManager(bob);
    // An announcement that is not JSON costs only itself, on each peer that reads it.
    vandal.Me().Set("boids-params", "{");
    Gather({&vandal, &bob, &ann});
    ASSERT_THAT(Flocks(ann), SizeIs(2));
    EXPECT_THAT(log.TakeErrors(), SizeIs(2));

    // One that claims Ann's flock leaves it hers.
    Boids& own = *Flocks(ann)[0];
    vandal.Me().Set("boids-params", *ann.Me()["boids-params"]);
    Settle({&vandal, &bob, &ann});
    EXPECT_TRUE(own.local);

    // Poses for more boids than the flock has, or poses that are not finite, are refused whole.
    const Vector3 before = own.boids[0]->GetTransform().LocalPosition();
    const TransformMessage fine({1, 2, 3}, {});
    const TransformMessage broken({1, std::numeric_limits<float>::quiet_NaN(), 3}, {});
    for (const auto& poses : {std::vector(4, fine), std::vector{fine, broken}}) {
        auto message = Messaging::ReferenceCountedSceneGraphMessage::Rent(poses.size() * TransformMessage::Size);
        WritePoses(poses, message.Data());
        EXPECT_THROW(own.Object().Require<BoidsTransformsComponent>().ProcessMessage(message), std::logic_error);
        EXPECT_EQ(own.boids[0]->GetTransform().LocalPosition(), before);
    }
}

}  // namespace
}  // namespace Vorn::Testing
