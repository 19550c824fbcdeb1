/*
 * Opens each sample scene in a test world and uses it as a player would, by clicking, grasping and
 * waiting, then checks what the player and other peers get to see. The fixture holds a networked
 * peer and a player's rig; Open registers a scene, loads it and steps a few frames so that its
 * objects can be looked up. Toys spawned over the network are searched for under the peer, while a
 * scene's own objects are found through the active scene. Results are read from label text, from
 * colours in a photograph, from positions, or from the log files written to disk.
 */
#include "apps/vorn/scenes/sample_scenes.h"

#include "apps/vorn/avatars/avatars.h"
#include "apps/vorn/objects/furniture.h"
#include "apps/vorn/objects/play_area.h"
#include "apps/vorn/objects/toys.h"
#include "support/graphics/graphics_test.h"
#include "support/player/test_player.h"
#include "support/rooms/room_test.h"
#include "vorn/engine/core/data/random.h"
#include "vorn/logging/log_collector.h"
#include "vorn/logging/log_manager.h"
#include "vorn/samples/objects/boids/boids.h"
#include "vorn/samples/objects/demos/throughput_benchmark.h"
#include "vorn/samples/objects/spawning/network_spawner.h"
#include "vorn/samples/objects/toys/firework.h"
#include "vorn/samples/objects/toys/sample_simple_flare.h"
#include "vorn/samples/objects/toys/simple_basketball.h"

namespace Vorn::Testing {
namespace {

using namespace App;
using namespace Samples;
using Rooms::RoomClient;
using testing::HasSubstr;
using testing::SizeIs;

/// The scenes as a player meets them: with a kept peer on the real server, and through the player's rig.
class SampleScenesTest : public RoomTest {
protected:
    // The seed is set after the peer and rig exist but before a test opens a scene, so random
    // behaviour there repeats from run to run.
    SampleScenesTest() { Random::Seed(1); }

    // Runs while the `peer` member is still being initialised, so it may touch only the object
    // passed in, not `peer` or `player`.
    void BuildPeer(SceneObject& object) {
        object.Add<Messaging::NetworkScene>();
        object.Add<RoomClient>().servers = {TcpAddress()};
        object.Add<Logging::LogManager>();
        auto& spawner = object.Add<NetworkSpawner>();
        spawner.catalogue = {SpawnableTemplates()};
    }

    // Loading goes by name, so the scene has to be registered first. Anything found in the
    // previous scene must be looked up again afterwards.
    void Open(const SceneDefinition& scene) {
        world.RegisterScene(scene);
        world.LoadScene(scene.name);
        Step(3);
    }

    void OpenPlayArea() { Open(ExhibitScene("Play Area", {}, BuildPlayArea)); }

    void TapOn(const Vector3& point, Input::Button button) {
        player.PointAt(point);
        player.Tap(button);
    }

    // Matches only the beginning of a label, so a caller can leave out a changing tail such as a
    // port number.
    bool Shows(std::string_view text) const {
        const auto labels = world.ActiveScene().FindAll<Label>();
        return std::ranges::any_of(labels, [&](const Label* label) { return label->text.starts_with(text); });
    }

    /// Whether some of the player's view has that colour.
    bool Sees(const Color& color) const {
        // 200 of the picture's 921,600 pixels is about 0.02 percent: enough to rule out stray
        // pixels, while a small or distant object still counts.
        return CountPixels(Photograph(*player.Rig().headCamera, {1280, 720}), LooksLike(color)) > 200;
    }

    SceneObject& peer = AddObject("Peer", [this](SceneObject& object) { BuildPeer(object); });
    TestPlayer player{AddPlayerRig(world.ActiveScene()), [this] { Step(); }};
};

TEST_F(SampleScenesTest, TheButtonsDropBallsIntoTheBasketAndABallFallsThroughTheHoop) {
    // Each of the menu's buttons drops a ball of its own into the basket.
    OpenPlayArea();
    player.Click("New basketball");
    const SceneObject& menu = *world.ActiveScene().Roots().back()->FindByName("Spawn Menu");
    for (const SceneObject* button : menu.Children()) {
        // The pause lets the previous ball drop out of the way before the next one appears.
        Step(100);
        player.Click(*button);
    }
    Step(200);
    EXPECT_TRUE(Shows("Bouncy Ball"));
    EXPECT_TRUE(Sees(Palette::Panel));

    const auto balls = peer.FindAllInSubtree<SimpleBasketball>();
    ASSERT_THAT(balls, SizeIs(3));
    EXPECT_EQ(balls[1]->Object().name, "Beach Ball");
    // The ball's centre rests 0.12 above whatever it lies on: the table here, the ground at the
    // end of the test.
    EXPECT_NEAR(balls[0]->GetTransform().Position().y, TableHeight + 0.12F, 0.02F);

    // A ball let go above the ring falls through it to the ground.
    const Vector3 ring = world.ActiveScene().Roots().back()->FindByName("Ring")->GetTransform().Position();
    balls[0]->GetTransform().SetPosition(ring + Axis::Up);
    Step(400);
    EXPECT_NEAR(balls[0]->GetTransform().Position().y, 0.12F, 0.03F);
}

TEST_F(SampleScenesTest, TheMouseTakesAFireworkThatIsInViewAndFiresIt) {
    OpenPlayArea();
    // A click on the box puts a firework in the hand, where the player can see it.
    TapOn(world.ActiveScene().Find<FireworksBox>()->GetTransform().Position(), MouseButton::Left);
    Step(2);
    const auto& firework = *Ref(peer.FindInSubtree<Firework>());
    const Vector3 rocket = firework.GetTransform().PointToWorld({0, 0.38F, 0});
    const Camera& eyes = *player.Rig().headCamera;
    // The hand holds things towards the lower right, so the bottom and right edges are the ones
    // the rocket could slip past.
    EXPECT_GT(eyes.PointToScreen(rocket).y, 0);
    EXPECT_LT(eyes.PointToScreen(rocket).x, eyes.PictureSize().width);
    EXPECT_TRUE(Sees(Palette::Panel));

    // A click on it fires it.
    TapOn(rocket, MouseButton::Left);
    Step(100);
    EXPECT_GT(firework.GetTransform().Position().y, 6);
}

TEST_F(SampleScenesTest, AControllerTakesOneFireworkAndFiresIt) {
    OpenPlayArea();
    player.PutOnHeadset();
    const auto pullTriggerAt = [&](const Vector3& place) {
        player.MoveHand(place);
        Step(3);
        // The release matters as much as the press: without it, the second pull would not be a new
        // one.
        for (const bool isDown : {true, false}) player.SetButton(XRButton::Trigger, isDown);
    };
    pullTriggerAt(world.ActiveScene().Find<FireworksBox>()->GetTransform().PointToWorld({0, 0.1F, 0}));
    // Away from the box, the same trigger fires the firework in hand. The count of one below shows
    // that it did not take another.
    pullTriggerAt({0, 1.2F, 0.5F});
    Step(100);
    const auto fireworks = peer.FindAllInSubtree<Firework>();
    ASSERT_THAT(fireworks, SizeIs(1));
    EXPECT_GT(fireworks[0]->GetTransform().Position().y, 6);
}

TEST_F(SampleScenesTest, TheFlockKeepsFlyingNearItsBox) {
    Open(BoidsScene());
    Step(1500);
    const auto& flock = *world.ActiveScene().Find<Boids::Boids>();
    // The flock may overshoot its box by 1 on every side. The boids' local positions are tested
    // because the bounds are in the flock's own space.
    const Bounds nearby{flock.bounds.center, flock.bounds.extents + 1.0F};
    float speeds = 0;
    for (const auto& boid : flock.boids) {
        EXPECT_TRUE(nearby.Contains(boid->GetTransform().LocalPosition()));
        speeds += glm::length(boid->Require<Boids::BoidState>().velocity);
    }
    // The sum exceeding the number of boids means an average speed above 1, so a flock that hangs
    // still inside its box fails.
    EXPECT_GT(speeds, flock.numberLocalBoids);
    EXPECT_TRUE(Sees(Palette::Panel));
}

TEST_F(SampleScenesTest, TheLobbyShowsWhoIsWaiting) {
    Open(LobbyScene());
    ASSERT_TRUE(StepUntil([&] { return Shows("Waiting: 1 of 6"); }));
    // No frame is stepped before the next check, so it relies on Join to bring the news to the
    // lobby.
    Join(AddPeer("Guest"), peer.Require<RoomClient>());
    EXPECT_TRUE(Shows("Waiting: 2 of 6"));
    EXPECT_TRUE(Sees(Palette::Good));
}

TEST_F(SampleScenesTest, TheQuestionnairesAnswersReachTheUserLog) {
    Open(QuestionnaireScene());
    const auto sliders = world.ActiveScene().FindAll<Slider>();
    sliders[0]->SetValue(8);
    // A slider that is switched off while Done is clicked must leave no answer. This one is
    // "Presence", the last check below; the untouched third one still logs its starting value of
    // 5.
    sliders[1]->Object().SetActive(false);
    player.Click("Done");
    sliders[1]->Object().SetActive(true);
    Step(2);
    EXPECT_TRUE(Sees(Palette::Panel));
    // Leaving the questionnaire ends its collection, which has to happen before the log files are
    // read.
    Open({.name = "Elsewhere", .build = [](Scene&) {}});

    std::string answers;
    // Directory order is unspecified, so the files are joined and searched without regard to their
    // sequence.
    for (const auto& file : std::filesystem::directory_iterator(dataDirectory.Path())) {
        if (file.path().filename().string().starts_with("User_log_")) answers += ReadFile(file.path());
    }
    EXPECT_THAT(answers, HasSubstr(R"("event":"Answer","arg1":"Comfort","arg2":8})"));
    EXPECT_THAT(answers, HasSubstr(R"("event":"Answer","arg1":"Ease","arg2":5})"));
    EXPECT_THAT(answers, testing::Not(HasSubstr("Presence")));
}

TEST_F(SampleScenesTest, TheQuestionnaireEndsTheCollectionThatItStartedAndNoOther) {
    RoomClient& guest = AddPeer("Guest");
    // The guest is made in the active scene, so the first load would destroy it if its root were
    // not kept.
    world.KeepAcrossLoads(guest.Object().Root());
    const auto& guestLogs = guest.Object().Add<Logging::LogManager>();
    Gather({&peer.Require<RoomClient>(), &guest});
    world.RegisterScene(QuestionnaireScene());
    world.RegisterScene({.name = "Elsewhere", .build = [](Scene&) {}});
    const auto guestTransmitsIn = [&](std::string_view scene) {
        world.LoadScene(scene);
        Step(3);
        if (scene == "Questionnaire") player.Click("Done");
        // The change of mode travels from peer to guest by message, so the guest's mode is read
        // only after both have settled.
        Settle({&peer.Require<RoomClient>(), &guest});
        return guestLogs.Mode == Logging::LogManager::LogManagerMode::Transmit;
    };
    EXPECT_TRUE(guestTransmitsIn("Questionnaire"));
    EXPECT_FALSE(guestTransmitsIn("Elsewhere"));

    // This collection is started outside the questionnaire, so leaving that scene must not stop
    // it: the guest now transmits in both scenes.
    peer.Add<Logging::LogCollector>().StartCollection();
    EXPECT_TRUE(guestTransmitsIn("Questionnaire"));
    EXPECT_TRUE(guestTransmitsIn("Elsewhere"));
}

TEST_F(SampleScenesTest, TheBenchmarksSwitchesWorkAndItsCountsShow) {
    Open(BenchmarkScene());
    auto& benchmark = *world.ActiveScene().Find<ThroughputBenchmark>();
    // An unusual total makes the label recognisable as this run's count.
    benchmark.totalMessages = 17;
    player.Click("Corrupt");
    player.Click("Run");
    Step(3);
    EXPECT_TRUE(benchmark.corrupt);
    EXPECT_TRUE(Shows("17"));
    EXPECT_TRUE(Sees(Palette::Accent));
}

TEST_F(SampleScenesTest, UnderTheEmulatorATwinFollowsAfterTheLatency) {
    Open(LoopbackScene());
    Step(250);
    const auto balls = world.ActiveScene().FindAll<SimpleBasketball>();
    // Original and twin stand in different places, so their local positions are compared.
    EXPECT_THAT(balls[1]->GetTransform().LocalPosition(), IsNear(balls[0]->GetTransform().LocalPosition(), 0.01F));
    EXPECT_NEAR(balls[1]->GetTransform().Position().y, TableHeight + 0.12F, 0.02F);

    const auto flares = world.ActiveScene().FindAll<SampleSimpleFlare>();
    const auto& twinSparks = *flares[1]->Object().FindInSubtree<ParticleSystem>();
    TapOn(flares[0]->GetTransform().Position(), MouseButton::Middle);
    flares[0]->Use(*player.Rig().desktopHand);
    // Ten frames are still within the emulated latency and the twin stays dark; by the
    // twenty-fifth the use must have arrived.
    Step(10);
    EXPECT_EQ(twinSparks.ParticleCount(), 0U);
    Step(15);
    EXPECT_GT(twinSparks.ParticleCount(), 0U);
    EXPECT_TRUE(Sees(Palette::Panel));
}

TEST_F(SampleScenesTest, OverADirectConnectionATwinFollowsAndTheGuideTurnsItsPages) {
    Open(DirectScene());
    const auto balls = world.ActiveScene().FindAll<SimpleBasketball>();
    // Only the twin's height is watched, so the fall counts only once it shows on the receiving
    // side.
    EXPECT_TRUE(StepUntil([&] { return balls[1]->GetTransform().Position().y < TableHeight + 0.2F; }));
    EXPECT_TRUE(Shows("Peer A listens on 127.0.0.1:"));

    player.Click("Next");
    EXPECT_TRUE(Shows("Peer A has a ConnectionManager"));
    EXPECT_TRUE(Sees(Palette::Panel));
}

TEST_F(SampleScenesTest, TheLocalRoomsButtonShowsEachPeerTheOthersAvatar) {
    AddAvatarHints(player.Rig());
    Open(LocalRoomScene());
    player.Click("Join all");
    const auto managers = world.ActiveScene().FindAll<Avatars::AvatarManager>();
    const auto followsThePlayer = [&](const Avatars::AvatarManager* manager) {
        // The player's head position is read as local to each manager, which gives the spot where
        // that peer's copy of the other avatar should appear. The local avatar is skipped, as it
        // would prove nothing about the connection.
        const Vector3 head = manager->GetTransform().PointToWorld(player.Rig().headCamera->GetTransform().Position());
        return std::ranges::any_of(manager->Avatars(), [&](const auto& avatar) {
            const Vector3 shown = avatar->Object().FindByName("Head")->GetTransform().Position();
            return !avatar->IsLocal && glm::distance(shown, head) < 0.01F;
        });
    };
    // Checked first, because all_of is true for an empty list.
    ASSERT_THAT(managers, SizeIs(2));
    EXPECT_TRUE(StepUntil([&] { return std::ranges::all_of(managers, followsThePlayer); }));
    Step(50);
    EXPECT_TRUE(Sees(Palette::Panel));
    // The button joins the scene's own peers and must leave the fixture's peer out of the room.
    EXPECT_FALSE(peer.Require<RoomClient>().JoinedRoom());
    Open({.name = "Elsewhere", .build = [](Scene&) {}});
}

}  // namespace
}  // namespace Vorn::Testing
