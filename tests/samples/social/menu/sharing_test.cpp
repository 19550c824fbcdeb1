/*
 * Checks what peers share through a room: its scene, its picture and a marker for an open menu. In
 * the scene tests Ann's manager both follows and writes the room's scene name while Bob writes to
 * the room directly, and the order of loads shows what Ann did. The preview test lets pictures
 * arrive after their request is out of date. The marker test hands payloads straight to the
 * indicator and steps the world to let time pass.
 */
#include <cmath>

#include "support/avatars/avatar_test.h"
#include "vorn/engine/graphics/renderers/mesh_renderer.h"
#include "vorn/samples/social/marker/networked_main_menu_indicator.h"
#include "vorn/samples/social/rooms/room_preview.h"
#include "vorn/samples/social/scenes/room_scene_manager.h"
#include "vorn/samples/social/scenes/scene_info.h"

namespace Vorn::Testing {
namespace {

using namespace Samples;
using Rooms::RoomClient;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// Ann follows the room's scene; Bob only writes to the room.
class RoomScenes : public RoomTest {
protected:
    RoomScenes() {
        for (const std::string name : {"Hall", "Garden", "Cave"}) {
            // The name is captured by value because the callback outlives this loop; it records
            // each load in order.
            world.RegisterScene({name, "scenes/" + name, [this, name](Scene&) { loads.push_back(name); }});
        }
        // The peers must be kept before the first load, or they would go with the old scene.
        for (RoomClient* peer : {&ann, &bob}) world.KeepAcrossLoads(peer->Object().Root());
        world.LoadScene("Hall");
        Gather({&ann, &bob});
        // Forgets the load of the Hall above, so tests see only the loads they cause.
        loads.clear();
    }

    /// Hands Ann an update of the room, as if the server had just sent it.
    void Update(std::string_view sceneName) {
        ann.Room().Set("scene-name", sceneName);
        ann.OnRoomUpdated.Raise(ann.Room());
    }

    void SettleAll() {
        // One round is not enough where a change leads to another, as when a room update makes Ann
        // load a scene.
        for (int i = 0; i < 3; ++i) Settle({&ann, &bob});
    }

    RoomClient& ann = AddPeer("Ann");
    RoomClient& bob = AddPeer("Bob");
    RoomSceneManager& manager = ann.Object().Add<RoomSceneManager>();
    std::vector<std::string> loads;
};

TEST_F(RoomScenes, AJoinerTakesTheRoomsSceneAndLoadsItOnce) {
    EXPECT_EQ(bob.Room()["scene-path"], "scenes/Hall");
    CreateRoom(bob);
    bob.Room().Set("scene-name", "Cave");
    Settle({&bob});
    // Ann arrives with the Hall loaded, and must take the Cave from the room instead of writing
    // her own scene into it.
    Join(ann, bob);
    bob.Room().Set("other", "1");
    // Choosing the scene that is already active must not load it again.
    manager.ChangeScene("Cave");
    SettleAll();
    EXPECT_THAT(loads, ElementsAre("Cave"));
}

TEST_F(RoomScenes, AnUnknownSceneIsLoggedOnceAndLeftInTheRoom) {
    // The name is far longer than the 200 characters allowed for the error, so the message cannot
    // quote it whole.
    const std::string name(100'000, 'x');
    bob.Room().Set("scene-name", name);
    for (const char* value : {"1", "2", "3"}) {
        // An update of another property brings the same unknown name along, and must not log it
        // again.
        bob.Room().Set("other", value);
        SettleAll();
    }
    EXPECT_THAT(log.TakeErrors(), ElementsAre(SizeIs(testing::Lt(200))));
    EXPECT_THAT(loads, IsEmpty());
    EXPECT_EQ(bob.Room()["scene-name"], name);
}

TEST_F(RoomScenes, OfABurstOfChangesOnlyTheLastIsLoaded) {
    // No step runs between the updates, so the manager sees them as one burst. It ends at the
    // Hall, which is already active, so nothing is loaded.
    for (const char* name : {"Garden", "Cave", "Hall"}) Update(name);
    SettleAll();
    EXPECT_THAT(loads, IsEmpty());

    for (const char* name : {"Garden", "Hall", "Cave"}) Update(name);
    SettleAll();
    EXPECT_THAT(loads, ElementsAre("Cave"));
}

TEST_F(RoomScenes, AnOlderUpdateDoesNotUndoAChoice) {
    manager.ChangeScene("Garden");
    // The room still names the old scene here, as it would in an update sent before Ann's choice
    // arrived; the choice has to stand.
    Update("Hall");
    Step(2);
    Update("Hall");
    SettleAll();
    EXPECT_THAT(loads, ElementsAre("Garden"));
    EXPECT_EQ(bob.Room()["scene-name"], "Garden");
}

TEST_F(RoomScenes, TwoChoicesAtOnceEndInOneScene) {
    manager.ChangeScene("Garden");
    Step();
    bob.Room().Set("scene-name", "Cave");
    SettleAll();
    // Either choice may win; what counts is that the room and Ann agree, and that the limit on
    // loads rules out endless switching.
    EXPECT_EQ(bob.Room()["scene-name"], world.ActiveScene().Name());
    EXPECT_THAT(loads, SizeIs(testing::Le(3)));
}

using RoomPreviews = RoomTest;

TEST_F(RoomPreviews, ALatePictureReachesNeitherAnotherRoomsEntryNorADestroyedOne) {
    RoomClient& ann = AddPeer("Ann");
    RoomClient& bob = AddPeer("Bob");
    CreateRoom(ann);
    CreateRoom(bob);
    auto& scene = AddObject("Scene").Add<SceneInfo>();
    scene.screenshot = std::make_shared<ImageTexture>(Image({3, 2}));
    ann.Room().Set("scene-image", ann.SetBlob(ann.Room().UUID(), scene.Base64Image()));
    // Ann's picture and the property that refers to it have to be at the server before Bob asks
    // for them.
    Settle({&ann});

    auto& image = AddObject("Image").Add<RawImage>();
    RoomPreview preview;
    preview.Show(bob, ann.Room(), image);
    // The same entry turns to Bob's room, which has no picture, before the answer for Ann's room
    // can arrive.
    preview.Show(bob, bob.Room(), image);
    Settle({&bob});
    // This preview is a temporary that is gone at the end of the statement, so the answer finds no
    // entry to fill.
    RoomPreview().Show(bob, ann.Room(), image);
    Settle({&bob});
    EXPECT_FALSE(image.texture);

    // Shown without interruption the picture does arrive, so the empty texture above was not due
    // to a failed transfer.
    preview.Show(bob, ann.Room(), image);
    Settle({&bob});
    EXPECT_TRUE(image.texture);
}

using MenuIndicator = WorldTest;

TEST_F(MenuIndicator, TakesOneSoundRecordAndHidesInSilence) {
    SceneObject& object =
        AddObject("Peer", [](SceneObject& peer) { peer.Add<Messaging::NetworkScene>(); }).AddChild("M");
    const auto& renderer = object.Add<MeshRenderer>();
    auto& indicator = object.Add<NetworkedMainMenuIndicator>();
    const auto receive = [&](const std::string& payload) {
        indicator.ProcessMessage(Messaging::ReferenceCountedSceneGraphMessage::Rent(payload));
    };
    // A record is 32 bytes: seven floats for position and rotation, one byte for the open state
    // and three zero bytes. The rotation 0, 1, 0, 0 is half a turn about y.
    const auto record = [](float x, char opened) { return Floats({x, 2, 3, 0, 1, 0, 0}) + opened + std::string(3, 0); };
    EXPECT_FALSE(renderer.IsEnabled());

    // Any state but zero means open, so 7 will do, and a short tail after the record is tolerated.
    receive(record(1, 7) + "extra");
    EXPECT_THROW(receive(record(NAN, 1)), std::exception);
    // Two whole records in one message are refused, unlike the few extra bytes above; a message
    // that is too short is dropped without an exception.
    EXPECT_THROW(receive(record(5, 0) + record(5, 0)), std::exception);
    receive("short");
    // The marker outlasts 49 steps of silence but not 51.
    Step(49);
    EXPECT_TRUE(renderer.IsEnabled());
    EXPECT_THAT(object.GetTransform().Rotation(), IsTurnedLike(Euler(0, 180, 0), 0.1F));
    Step(2);
    EXPECT_FALSE(renderer.IsEnabled());

    receive(record(1, 1));
    // Closing hides the marker at once and leaves its position alone, so x stays 1 and does not
    // become 9.
    receive(record(9, 0));
    EXPECT_FALSE(renderer.IsEnabled());
    EXPECT_THAT(object.GetTransform().Position(), IsNear({1, 2, 3}));
}

}  // namespace
}  // namespace Vorn::Testing
