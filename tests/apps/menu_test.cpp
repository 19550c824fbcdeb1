#include "apps/vorn/menu/menu.h"

#include <set>

#include "apps/vorn/art/widgets.h"
#include "apps/vorn/avatars/avatars.h"
#include "apps/vorn/avatars/skins.h"
#include "apps/vorn/menu/marker.h"
#include "apps/vorn/objects/toys.h"
#include "apps/vorn/peer.h"
#include "apps/vorn/scenes/scenes.h"
#include "support/avatars/avatar_test.h"
#include "support/graphics/graphics_test.h"
#include "support/player/test_player.h"
#include "support/voip/voices.h"
#include "vorn/engine/core/data/text.h"
#include "vorn/samples/objects/spawning/network_spawner.h"
#include "vorn/samples/objects/toys/sample_simple_flare.h"
#include "vorn/samples/social/avatar/mirror.h"
#include "vorn/samples/social/avatar/textured_avatar.h"
#include "vorn/samples/social/display_name_key.h"
#include "vorn/samples/social/marker/networked_main_menu_indicator.h"
#include "vorn/samples/social/marker/social_menu_indicator_spawner.h"
#include "vorn/samples/social/peers/peers_panel_control.h"
#include "vorn/samples/social/rooms/browse_menu_control.h"
#include "vorn/samples/social/scenes/room_scene_manager.h"
#include "vorn/samples/social/scenes/scene_info.h"

namespace Vorn::Testing {
namespace {

using namespace App;
using namespace Samples;
using Rooms::RoomClient;
using testing::SizeIs;

/// The application's own peer, Ann, in its own scenes and on the real server. Menus are worked only by pointing.
class MenuTest : public RoomTest {
protected:
    MenuTest() {
        voices.Say(ann, Tone(400));
        world.LoadScene("Start");
        Step(3);
        world.ActiveScene().Find<Social::Mirror>()->Object().SetActive(false);  // It would draw in every frame.
    }

    RoomClient& AddAnn() {
        for (SceneDefinition& scene : AllScenes()) world.RegisterScene(std::move(scene));
        return App::AddPeer(world.ActiveScene(), {.server = TcpAddress()}).Require<RoomClient>();
    }

    /// A peer with a menu of its own, which the one player may work too.
    RoomClient& AddUser(std::string name, const Builder& build = {}) {
        return AddGuest(std::move(name), [&](SceneObject& peer) {
            AddAvatarManager(peer);
            auto& spawner = peer.Add<NetworkSpawner>();
            spawner.catalogue = ann.Object().FindInSubtree<NetworkSpawner>()->catalogue;
            peer.Add<RoomSceneManager>();
            AddMenu(peer);
            if (build) build(peer);
        });
    }

    /// A peer with nothing but a room client, unless `build` adds more.
    RoomClient& AddGuest(std::string name, const Builder& build = {}) {
        RoomClient& guest = AddPeer(name, build);
        world.KeepAcrossLoads(guest.Object().Root());
        Step();
        guest.Me().Set(DisplayNameKey, name);
        return guest;
    }

    RoomClient& AddHost(std::string roomName) {
        RoomClient& host = AddGuest("Host");
        CreateRoom(host, std::move(roomName), true);
        host.Room().Set("scene-name", "Start");
        host.Room().Set("scene-path", "scenes/start");
        return host;
    }

    static void SetPicture(RoomClient& host, std::string blob) {
        host.Room().Set("scene-image", host.SetBlob(host.Room().UUID(), std::move(blob)));
    }

    static SocialMenu& MenuOf(const RoomClient& peer) {
        return *peer.Object().FindInSubtree<SocialMenu>(Inactive::Include);
    }

    /// What is showing of that type on the open menu.
    template <class T>
    std::vector<T*> Shown() const {
        return open->Object().FindAllInSubtree<T>();
    }

    void Open(const RoomClient& peer) {
        if (open && open->IsActiveAndEnabled()) player.Click("Close");
        open = MenuOf(peer);
        &peer == &ann ? player.Tap(KeyCode::Tab) : open->Request();
        Step(2);
    }

    void Click(std::initializer_list<std::string_view> names) {
        for (const std::string_view name : names) player.Click(name);
    }

    void Type(std::string_view text) {
        for (const char& c : text) {
            if (c >= 'A' && c <= 'Z') player.Click("Shift");
            player.Click(c == ' ' ? "Space" : ToLower({&c, 1}));
        }
    }

    bool Shows(std::string_view text) const { return std::ranges::count(Shown<Label>(), text, &Label::text) > 0; }
    bool ComesToShow(std::string_view text) {
        return StepUntil([&] { return Shows(text); });
    }

    /// Lets the browser ask again, and waits for the answer and for the pictures that its entries then ask for.
    void Refresh() {
        Step(1, 2100ms);
        Settle({&ann});  // The list, whose entries ask for their pictures as they are shown.
        Settle({&ann});  // The pictures.
    }

    BrowseMenuControl& Entry(std::string_view roomName) const {
        for (auto* entry : Shown<BrowseMenuControl>()) {
            if (entry->Name->text == roomName) return *entry;
        }
        throw std::runtime_error("That room is not listed.");
    }

    /// They all follow the one player, and so stand in the way of the camera.
    void HideAvatars() const {
        for (const auto* avatar : world.KeptObjects().FindAll<Avatars::Avatar>()) {
            for (auto* part : avatar->Object().FindAllInSubtree<Renderer>()) part->SetEnabled(false);
        }
    }

    /// Fails unless the whole menu is in the window and all that shows on it lies within it.
    void Look() {
        Step(2);
        const Camera& camera = *player.Rig().headCamera;
        if (std::getenv("VORN_PICTURES")) {
            HideAvatars();
            Photograph(camera, {1280, 720});
        }
        const Canvas& canvas = *Shown<Canvas>().front();
        for (const Vector3& corner : canvas.GetRectangle().WorldCorners()) {
            const Vector3 pixel = camera.PointToScreen(corner);
            EXPECT_TRUE((Area{{0, 0}, {1280, 720}}.Contains(pixel)));
        }
        const Area window = Area::Centered(canvas.GetRectangle().Size()).Grown({1, 1});
        for (const auto& [graphic, area, appearance] : VisibleGraphics(canvas)) {
            for (const Vector2& corner : {area.min, area.max}) {
                const Vector2 place = appearance.toCanvas * Vector4(corner, 0, 1);
                EXPECT_TRUE(appearance.clip || window.Contains(place)) << graphic->Object().name;
            }
        }
    }

    Voices voices{world};
    RoomClient& ann = AddAnn();
    TestPlayer player{*PlayerRig::Find(), [this] { Step(); }};
    Ref<SocialMenu> open;
};

TEST_F(MenuTest, OpensByKeyByControllerAndByTheWristAndCloses) {
    const SocialMenu& menu = MenuOf(ann);
    const auto expectOpenThenClose = [&] {
        EXPECT_EQ(menu.state, SocialMenu::State::Open);
        EXPECT_THAT(player.Rig().headCamera->GetTransform().PointToLocal(menu.GetTransform().Position()),
                    IsNear({0, 0, 0.9F}, 0.1F));
        player.Click("Close");
        EXPECT_EQ(menu.state, SocialMenu::State::Closed);
    };
    EXPECT_EQ(menu.state, SocialMenu::State::Closed);
    EXPECT_TRUE(ann.Me()[DisplayNameKey]) << "named without ever opening it";

    // On the desktop, the tab key opens it.
    player.Tap(KeyCode::Tab);
    expectOpenThenClose();

    // In a headset, so does the left controller's menu button.
    player.PutOnHeadset();
    player.SetButton(XRButton::Menu, true, XRNode::LeftHand);
    expectOpenThenClose();

    // And so does the other hand's trigger on the left wrist.
    player.SetButton(XRButton::Trigger, true, XRNode::LeftHand);
    EXPECT_EQ(menu.state, SocialMenu::State::Closed) << "a hand does not press its own wrist";
    player.MoveHand(player.Rig().left.wrist->Position() + Vector3(0.04F, 0.04F, 0));
    Step(2);
    player.SetButton(XRButton::Trigger, true);
    player.SetButton(XRButton::Trigger, false);
    player.MoveHand({0.2F, 1.3F, 0.2F});
    expectOpenThenClose();
}

TEST_F(MenuTest, OneCreatesARoomOneFindsItOneTypesItsCodeAndLeaves) {
    RoomClient& bob = AddUser("Bob");
    RoomClient& cy = AddUser("Cy");

    // Ann makes a room through the menu; its card flashes as it is made, and shows the room's code.
    Open(ann);
    Look();
    Click({"People"});
    Look();
    Click({"Find a room"});
    Look();
    Click({"New room"});
    Look();
    EXPECT_EQ(log.Count("Using "), 0) << "the fireworks box stands behind that button";
    Type("Den 2");
    Click({"Create"});
    ASSERT_TRUE(ComesToShow("Den 2"));
    ASSERT_TRUE(StepUntil([&] { return ann.JoinedRoom(); }));
    const SpriteImage& card = open->Object().FindByName("Current Room")->Require<SpriteImage>();
    EXPECT_NE(card.color, Palette::Card);
    Step(50);
    EXPECT_EQ(card.color, Palette::Card);
    EXPECT_TRUE(Shows(ToUpper(ann.Room().JoinCode())));
    Look();

    // Bob finds it among the listed rooms and joins it.
    Open(bob);
    Click({"Browse"});
    ASSERT_TRUE(ComesToShow("Den 2"));
    Click({"Join"});
    ASSERT_TRUE(ComesToShow("Joined"));
    EXPECT_EQ(bob.Room().UUID(), ann.Room().UUID());

    // Cy, in a headset, types a wrong code and then Ann's, and is in.
    player.PutOnHeadset();
    Open(cy);
    Click({"Join by code", "Join"});
    Look();
    Type("abc");
    Click({"Join"});
    ASSERT_TRUE(ComesToShow("No room has that code. Try again."));
    Look();
    Type(ann.Room().JoinCode());
    EXPECT_TRUE(Shows(ToUpper(ann.Room().JoinCode())));
    Click({"Join"});
    ASSERT_TRUE(ComesToShow("Den 2"));
    EXPECT_EQ(log.Count("refused a join"), 1) << "the prompt is not sent as a code";

    // Cy leaves, and makes a room of the default name, unlisted by unticking the box that lists it.
    Click({"Leave"});
    ASSERT_TRUE(ComesToShow("You are not in a room"));
    Click({"New room", "List it for anyone to join", "Create"});
    ASSERT_TRUE(StepUntil([&] { return cy.JoinedRoom(); }));
    EXPECT_EQ(cy.Room().Name(), "My Room");
    EXPECT_FALSE(cy.Room().Publish());
}

TEST_F(MenuTest, TheBrowserShowsEachRoomWithItsOwnPictureAndJoinsTheOneThatItShows) {
    auto& scene = AddObject("Info").Add<SceneInfo>();
    scene.screenshot = std::make_shared<ImageTexture>(Image({320, 200}, Palette::Grass));
    std::vector<RoomClient*> hosts;
    for (const char* name : {"Picnic", "Broken", "Book Club", "Choir"}) hosts.push_back(&AddHost(name));
    // A room update still on its way to a host would replace the room's properties, the picture's among them.
    Settle({hosts[0], hosts[1], hosts[2], hosts[3]});
    SetPicture(*hosts[0], scene.Base64Image());
    SetPicture(*hosts[1], "bm90IGEgUE5H");
    SetPicture(*hosts[2], "?");
    SetPicture(*hosts[3], std::string(RoomPreview::LongestBlob + 4, 'A'));
    RoomClient& vandal = AddHost(std::string(100'000, 'W') + "\n\x01");
    Settle({hosts[0], hosts[1], hosts[2], hosts[3], &vandal});

    Open(ann);
    Click({"Browse"});
    Refresh();
    Refresh();
    EXPECT_EQ(log.Count("is not shown"), 3) << "once each";
    EXPECT_EQ(Entry("Picnic").ScenePreview->texture->Size(), (PixelSize{320, 200}));
    Look();

    // Joining while the browser is hidden moves every other room to another entry.
    const std::string first = Shown<BrowseMenuControl>().front()->Name->text;
    const auto hostOf = [&](std::string_view name) {
        const auto host = std::ranges::find(hosts, name, [](RoomClient* peer) { return peer->Room().Name(); });
        return host != hosts.end() ? *host : &vandal;
    };
    Click({"Back"});
    Join(ann, *hostOf(first));
    Click({"Browse"});
    for (const auto* entry : Shown<BrowseMenuControl>()) {
        EXPECT_TRUE(!entry->ScenePreview->texture || entry->Name->text == "Picnic");
    }
    const RoomClient& next = *hostOf(Shown<BrowseMenuControl>().at(1)->Name->text);
    Click({"Join"});
    Settle({&ann});
    EXPECT_EQ(ann.Room().UUID(), next.Room().UUID());
    Refresh();
    Look();

    ann.Leave();
    for (RoomClient* host : {hosts[1], hosts[2], hosts[3], &vandal}) host->Leave();
    Settle({&ann, hosts[1], hosts[2], hosts[3], &vandal});
    Refresh();
    EXPECT_FALSE(Shows("Joined"));
    EXPECT_THAT(Shown<BrowseMenuControl>(), SizeIs(1));

    Click({"Details"});
    Settle({&ann});
    EXPECT_TRUE(Shows("scenes/start") && Shows(hosts[0]->Room().UUID()));
    EXPECT_TRUE(Shown<RawImage>().at(0)->texture);
    Look();
    hosts[0]->Leave();
    Settle({hosts[0]});
    Click({"Back"});
    Refresh();
    EXPECT_TRUE(Shows("No rooms are listed"));
}

TEST_F(MenuTest, ANameASkinAndAnAvatarReachTheOthersAndTheNextRun) {
    RoomClient& bob = AddUser("Bob");
    Gather({&ann, &bob});
    const auto skinOf = [](const Ref<Avatars::Avatar>& avatar) {
        return avatar->Object().Require<TexturedAvatar>().GetTexture();
    };

    // Ann's name, typed and mended on the keyboard, and a skin reach Bob.
    Open(ann);
    Click({"Name"});
    EXPECT_EQ(std::ranges::count(Shown<Label>(), *ann.Me()[DisplayNameKey], &Label::text), 2);
    Look();
    Type("Zed");
    Click({"Clear"});
    Type("Ann Bx");
    Click({"Backspace", "Shift"});
    Look();
    Click({"Save", "Avatar", "Previous", "Next", "Next", "Skin Choice"});
    Settle({&ann, &bob});
    EXPECT_EQ((*bob.FindPeer(ann.Me().UUID()))[DisplayNameKey], "Ann B");
    EXPECT_EQ(skinOf(AvatarOf(bob, ann)), Skins()->Get(3));
    Look();

    // So do another avatar and a skin picked from all of them.
    Click({"Astronaut", "All skins"});
    Step();
    player.Click(Shown<RawImage>().at(10)->Object());
    Settle({&ann, &bob});
    EXPECT_EQ(AvatarOf(bob, ann)->TemplateUuid, "Astronaut");
    EXPECT_EQ(skinOf(AvatarOf(bob, ann)), Skins()->Get(10));
    EXPECT_EQ(Shown<TexturedAvatar>().at(0)->GetTexture(), Skins()->Get(10));
    Look();

    // A peer of the next run starts with the name and the skin chosen.
    RoomClient& again = AddPeer("Next Run", [](SceneObject& peer) {
        AddAvatarManager(peer);
        AddMenu(peer);
    });
    Step(3);
    EXPECT_EQ(again.Me()[DisplayNameKey], "Ann B");
    EXPECT_EQ(skinOf(AvatarOf(again, again)), Skins()->Get(10));
}

TEST_F(MenuTest, ASliderChangesWhatIsHeardAndStaysWithItsPeer) {
    RoomClient& bob = AddGuest("Bob", voices.Speaking(Tone(700)));
    RoomClient& cy = AddGuest("Cy", voices.Speaking(Tone(1100)));
    RoomClient& nameless = AddGuest("");
    RoomClient& vandal = AddGuest(std::string(100'000, 'W') + "\xFF");
    Gather({&ann, &bob, &cy, &nameless, &vandal});
    const auto hears = [&](bool hearsBob) {
        return WaitUntil([&] {
            const double end = Time::Real() + 0.2;
            EXPECT_TRUE(StepUntil([&] { return Time::Real() > end; }));
            const Stereo played = voices.speaker.Take();
            return played.Level(1100) > 0.2F && (hearsBob ? played.Level(700) > 0.2F : played.Level(700) < 0.02F);
        });
    };
    ASSERT_TRUE(StepUntil([&] { return Hears(ann, bob, 700) && Hears(ann, cy, 1100); }));
    voices.ListenAs(ann);

    // The people page lists everyone, the nameless too, with a slider for each other peer.
    Open(ann);
    Click({"People"});
    EXPECT_TRUE(Shows("You") && Shows("(unnamed)")) << "from the first picture on";
    EXPECT_TRUE(hears(true));
    ASSERT_THAT(Shown<Slider>(), SizeIs(4));
    EXPECT_EQ(Shown<PeersPanelControl>().at(1)->voipConnectionIndicator.image->color, Palette::Good);

    // Bob's slider, pushed to its left end, silences him alone.
    player.PointAt(Shown<Slider>().front()->GetTransform().PointToWorld({-107, 0, 0}));
    player.Tap(MouseButton::Left);
    EXPECT_TRUE(hears(false));
    Look();

    // When Bob leaves, his silence stays with him: Cy's slider, now first, is where it was.
    bob.Leave();
    ASSERT_TRUE(StepUntil([&] { return !Shows("Bob"); }));
    EXPECT_EQ(Shown<Slider>().front()->Value(), 1);
    EXPECT_TRUE(hears(false));
}

TEST_F(MenuTest, TheMarkerFollowsAnOpenMenuAndGoesWhenItsOwnerLeaves) {
    RoomClient& bob = AddUser("Bob");
    Gather({&bob, &ann});
    const auto markers = [](const RoomClient& viewer) {
        return viewer.Object().FindAllInSubtree<NetworkedMainMenuIndicator>();
    };
    const auto seenBy = [&](const RoomClient& viewer) -> const Component* {
        for (const auto* marker : markers(viewer)) {
            if (marker->Object().FindInSubtree<Renderer>()->IsEnabled()) return marker;
        }
        return nullptr;
    };
    ASSERT_TRUE(StepUntil([&] { return markers(ann).size() == 2 && markers(bob).size() == 2; }));
    EXPECT_FALSE(seenBy(bob));

    // However Ann turns to open her menu, Bob sees her marker on it; she does not see her own.
    Open(ann);
    for (const float yaw : {0.0F, 40.0F}) {
        player.Rig().GetTransform().SetRotation(Euler(0, yaw, 0));
        player.Tap(KeyCode::Tab);
        Settle({&ann, &bob});
        ASSERT_TRUE(StepUntil([&] { return seenBy(bob); }));
        EXPECT_THAT(seenBy(bob)->GetTransform().Position(), IsNear(open->GetTransform().Position()));
        EXPECT_THAT(seenBy(bob)->GetTransform().Rotation(), IsTurnedLike(Euler(0, yaw, 0), 0.1F));
        EXPECT_FALSE(seenBy(ann));
    }

    // Closed, it is hidden.
    Click({"Close"});
    Settle({&ann, &bob});
    EXPECT_FALSE(seenBy(bob));

    // Ann leaving the room takes its markers from her.
    Open(ann);
    Click({"Leave"});
    Settle({&ann, &bob});
    Step(60);
    EXPECT_FALSE(seenBy(bob));
    EXPECT_THAT(markers(ann), testing::IsEmpty())
        << "the room's markers go with it, and none is spawned outside a room";

    // Through three rooms of her own, each room's markers stay in it.
    for (int room = 0; room < 3; ++room) {
        CreateRoom(ann, "Room " + std::to_string(room));
        Settle({&ann});  // All that the server sends for this room, her marker's spawning among it, has come.
    }
    Join(bob, ann);
    // Bob's marker reaches Ann through the room's records, a little after hers reaches him.
    ASSERT_TRUE(StepUntil([&] { return markers(bob).size() == 2 && markers(ann).size() == 2; }));
    Settle({&ann, &bob});  // No marker of an earlier room is still on its way.
    EXPECT_THAT(markers(ann), SizeIs(2)) << "only this room's, its own and Bob's";

    // In the new room too, Bob sees her open menu.
    Open(ann);
    Settle({&ann, &bob});
    EXPECT_TRUE(StepUntil([&] { return seenBy(bob); }));
}

TEST_F(MenuTest, AReturnBringsBackTheOwnMarkerSoThatARoomHoldsOneForEachPeer) {
    RoomClient& bob = AddUser("Bob");
    Gather({&bob, &ann});
    const auto markers = [](const RoomClient& viewer) {
        return viewer.Object().FindAllInSubtree<NetworkedMainMenuIndicator>();
    };
    const auto seesAnn = [&](const RoomClient& viewer) {
        return std::ranges::any_of(markers(viewer), [](const NetworkedMainMenuIndicator* marker) {
            return marker->Object().FindInSubtree<Renderer>()->IsEnabled();
        });
    };
    const auto records = [](const RoomClient& member) {
        int count = 0;
        for (const auto& [key, value] : member.Room()) count += key.starts_with("SpawnedObject-") ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(StepUntil([&] { return markers(ann).size() == 2 && markers(bob).size() == 2; }));
    const std::string room = ann.Room().UUID();
    const auto ownId = SocialMenuIndicatorSpawner::IndicatorId(room, ann.Me().UUID());
    NetworkSpawner& spawner = *ann.Object().FindInSubtree<NetworkSpawner>();
    const Ref<SceneObject> own = spawner.Find(ownId);
    ASSERT_TRUE(own);

    // Ten times Ann leaves and comes back: each time her own marker, put away while she is gone and its record taken
    // out, comes back with her and is recorded again; no other is spawned.
    for (int visit = 0; visit < 10; ++visit) {
        ann.Leave();
        Settle({&ann, &bob});
        EXPECT_FALSE(bob.Room()["SpawnedObject-" + ownId.ToString()]);
        Join(ann, bob);
        Settle({&ann, &bob});
        EXPECT_EQ(spawner.Find(ownId), own.Get()) << "the same marker, not another under its id";
        EXPECT_TRUE(bob.Room()["SpawnedObject-" + ownId.ToString()]);
    }
    EXPECT_EQ(records(bob), 2) << "one for each peer";
    EXPECT_THAT(markers(ann), SizeIs(2));
    EXPECT_THAT(markers(bob), SizeIs(2));

    // It is still bound to her menu.
    Open(ann);
    Settle({&ann, &bob});
    EXPECT_TRUE(StepUntil([&] { return seesAnn(bob); }));

    // One who joins now, with room for two of others' markers, has both, and sees her open menu.
    RoomClient& cy = AddUser("Cy", [](SceneObject& peer) { peer.Require<NetworkSpawner>().remoteLimit = 2; });
    Join(cy, bob);
    Settle({&ann, &bob, &cy});
    EXPECT_TRUE(StepUntil([&] { return seesAnn(cy); }));
    EXPECT_THAT(markers(cy), SizeIs(3)) << "its own and the two others'";
}

/// Peers leave a room in every way there is, and come under new uuids, while Ann stays.
class MenuMarkerTest : public MenuTest {
protected:
    /// Whether, before long and still once all is said, every one of `members` holds the same markers, one for each
    /// of them, and its room the records of just those. Since each holds its own, those are the members' own.
    bool Agree(std::initializer_list<RoomClient*> members) {
        std::set<std::string> expected;
        const auto agree = [&] {
            expected = Held(**members.begin());
            return expected.size() == members.size() && std::ranges::all_of(members, [&](const RoomClient* member) {
                       return Held(*member) == expected && Recorded(*member) == expected;
                   });
        };
        if (StepUntil(agree)) {
            Settle(members);
            Step(2);
            if (agree()) return true;
        }
        for (const RoomClient* member : members) {
            ADD_FAILURE() << member->Me().UUID() << " holds " << testing::PrintToString(Held(*member))
                          << " and its room " << testing::PrintToString(Recorded(*member)) << ", not "
                          << testing::PrintToString(expected);
        }
        return false;
    }

    static std::set<std::string> Held(const RoomClient& viewer) {
        std::set<std::string> ids;
        for (const auto* marker : viewer.Object().FindAllInSubtree<NetworkedMainMenuIndicator>()) {
            ids.insert(marker->Id().ToString());
        }
        return ids;
    }

    static std::set<std::string> Recorded(const RoomClient& member) {
        constexpr std::string_view Prefix = "SpawnedObject-";
        std::set<std::string> ids;
        for (const auto& [key, value] : member.Room()) {
            if (key.starts_with(Prefix)) ids.insert(key.substr(Prefix.size()));
        }
        return ids;
    }

    static bool SeesAnOpenMenu(const RoomClient& viewer) {
        return std::ranges::any_of(viewer.Object().FindAllInSubtree<NetworkedMainMenuIndicator>(),
                                   [](const NetworkedMainMenuIndicator* marker) {
                                       return marker->Object().FindInSubtree<Renderer>()->IsEnabled();
                                   });
    }
};

TEST_F(MenuMarkerTest, ARoomHoldsOneMarkerAndOneRecordForEachPeerInItWhoeverGoes) {
    RoomClient& bob = AddUser("Bob");
    RoomClient& cy = AddUser("Cy");
    Gather({&ann, &bob, &cy});
    ASSERT_TRUE(Agree({&ann, &bob, &cy}));

    // Bob leaves for good: his marker and its record go, on every peer.
    bob.Leave();
    ASSERT_TRUE(Agree({&ann, &cy}));
    EXPECT_THAT(Held(bob), testing::IsEmpty());

    // Cy goes to a room of his own, which is a leave without a word; and then he is gone without one, twice: killed,
    // and started again under another uuid each time.
    RoomClient* last = &cy;
    for (int life = 0; life < 3; ++life) {
        if (life == 0) {
            CreateRoom(*last, "Elsewhere");
        } else {
            last->Object().Root().Destroy();
        }
        ASSERT_TRUE(Agree({&ann}));
        RoomClient& next = AddUser("Cy");
        Join(next, ann);
        ASSERT_TRUE(Agree({&ann, &next}));
        last = &next;
    }

    // So one who joins now, with room for only two of others' markers, has those of Ann and Cy, and sees her menu.
    Open(ann);
    RoomClient& dan = AddUser("Dan", [](SceneObject& peer) { peer.Require<NetworkSpawner>().remoteLimit = 2; });
    Join(dan, ann);
    EXPECT_TRUE(Agree({&ann, last, &dan}));
    EXPECT_TRUE(StepUntil([&] { return SeesAnOpenMenu(dan); }));
}

TEST_F(MenuMarkerTest, AMarkerUnderAnIdOfItsOwnIsKeptAsAnyObject) {
    RoomClient& eve = AddUser("Eve");
    Gather({&ann, &eve});
    ASSERT_TRUE(Agree({&ann, &eve}));

    // A peer of another make spawns its marker under an id of its own choosing: it names nobody who has gone, so it
    // stands, and stays.
    NetworkSpawner& spawner = *eve.Object().FindInSubtree<NetworkSpawner>();
    const std::string id = spawner.IdOf(spawner.SpawnPersistent(MenuMarkerTemplate()))->ToString();
    ASSERT_TRUE(StepUntil([&] { return Held(ann).contains(id) && Recorded(ann).contains(id); }));
    Settle({&ann, &eve});
    Step(10);
    EXPECT_TRUE(Held(ann).contains(id));
    EXPECT_TRUE(Recorded(eve).contains(id));
}

TEST_F(MenuMarkerTest, AMarkersIdHoldsNothingElseWhileItsPeerIsThereAndItsMarkerTakesItBack) {
    RoomClient& bob = AddUser("Bob");
    Gather({&ann, &bob});
    ASSERT_TRUE(Agree({&ann, &bob}));
    RoomClient& cy = AddUser("Cy");
    const std::string room = ann.Room().UUID();
    const auto markerOf = [&](const RoomClient& peer) {
        return SocialMenuIndicatorSpawner::IndicatorId(room, peer.Me().UUID());
    };
    const auto spawnerOf = [](const RoomClient& peer) -> NetworkSpawner& {
        return *peer.Object().FindInSubtree<NetworkSpawner>();
    };
    // What a member would send: a spawn of a basketball under an id of its choosing.
    const auto forge = [&](const RoomClient& to, Messaging::NetworkId id) {
        const NetworkSpawner::Message spawn{spawnerOf(to).ResolveIndex(ToyTemplates::Current().basketball), id};
        spawnerOf(to).ProcessMessage(Messaging::ReferenceCountedSceneGraphMessage::Rent(ToJson(spawn)));
    };
    const auto holdsMarker = [&](const RoomClient& viewer, const RoomClient& owner) {
        const SceneObject* found = spawnerOf(viewer).Find(markerOf(owner));
        return found && found->Find<NetworkedMainMenuIndicator>();
    };

    // Under the id of Bob, who is there, each peer refuses it with one line.
    forge(ann, markerOf(bob));
    forge(bob, markerOf(bob));
    EXPECT_EQ(log.Count("that id belongs to \"Menu Marker\""), 2);
    EXPECT_TRUE(holdsMarker(ann, bob));

    // Under the id of Cy, who is not there yet, and of Bob once he has gone, it is made; but the marker of each, as he
    // comes, takes its place.
    bob.Leave();
    ASSERT_TRUE(Agree({&ann}));
    forge(ann, markerOf(cy));
    forge(ann, markerOf(bob));
    ASSERT_TRUE(spawnerOf(ann).Find(markerOf(cy)));
    Join(cy, ann);
    Join(bob, ann);
    EXPECT_TRUE(Agree({&ann, &bob, &cy}));
    for (const RoomClient* owner : {&bob, &cy}) EXPECT_TRUE(holdsMarker(ann, *owner));
}

TEST_F(MenuTest, ASceneChangeTakesEveryoneAlongAndTheMenuStaysOpen) {
    RoomClient& bob = AddGuest("Bob");
    Gather({&ann, &bob});
    EXPECT_EQ(bob.Room()["scene-name"], "Start");

    // Ann's choice of scene takes her and the room's record to it, and the scene is photographed for the browser.
    Open(ann);
    Photograph(*player.Rig().headCamera, {64, 36});  // From here on there is a device to take pictures with.
    Click({"Scenes", "Boids"});
    ASSERT_TRUE(StepUntil([&] { return bob.Room()["scene-name"] == "Boids"; }));
    EXPECT_EQ(world.ActiveScene().Name(), "Boids");
    EXPECT_EQ(bob.Room()["scene-path"], "scenes/boids");
    const auto picture = world.ActiveScene().Find<SceneInfo>()->screenshot;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Pixels().At(0, 0).a, 1);
    Look();

    // A scene that Bob sets for the room takes Ann along, and her menu stays open.
    bob.Room().Set("scene-name", "Questionnaire");
    ASSERT_TRUE(StepUntil([&] { return world.ActiveScene().Name() == "Questionnaire"; }));
    Click({"Room"});
    EXPECT_TRUE(Shows("Test Room"));
}

TEST_F(MenuTest, TheLobbyTakesNobodyAlongOnTheWayInOrOut) {
    RoomClient& bob = AddGuest("Bob");
    Gather({&ann, &bob});

    // Ann goes to the lobby, a room of its own, alone; Bob's room keeps its scene.
    Open(ann);
    Click({"Scenes", "Lobby"});
    ASSERT_TRUE(StepUntil([&] { return bob.Peers().empty() && ann.Room().UUID() != bob.Room().UUID(); }));
    EXPECT_EQ(bob.Room()["scene-name"], "Start");

    // Bob follows her in, and she goes on to the boids alone: his room stays the lobby.
    Settle({&ann});  // The lobby's record has its scene before Bob joins.
    Join(bob, ann);
    Click({"Boids"});
    ASSERT_TRUE(StepUntil([&] { return !ann.JoinedRoom(); }));
    Settle({&ann, &bob});  // Had Ann changed the lobby's scene on her way out, Bob would know by now.
    EXPECT_EQ(bob.Room()["scene-name"], "Lobby");
    EXPECT_EQ(world.ActiveScene().Name(), "Boids");
}

TEST_F(MenuTest, AnySceneCanEndAtOnceAndWithSomethingInTheHand) {
    RoomClient& bob = AddGuest("Bob");
    Gather({&ann, &bob});
    // Each scene ends after one, two or six frames; by the sixth, with a flare in the hand.
    for (const int frames : {1, 2, 6}) {
        for (const SceneDefinition& scene : AllScenes()) {
            world.LoadScene(scene.name);
            Step(frames);
            if (const auto* flare = world.ActiveScene().Find<SampleSimpleFlare>(); flare && frames > 2) {
                player.PointAt(flare->GetTransform().Position());
                player.Tap(MouseButton::Middle);
                EXPECT_TRUE(flare->owner) << scene.name;
            }
        }
    }
    EXPECT_THAT(log.TakeErrors(), testing::IsEmpty());
}

TEST_F(MenuTest, SeatedLiftsTheEyesOfThoseInAHeadsetOnly) {
    const Transform& eyes = player.Rig().headCamera->GetTransform();
    // On the desktop there is nothing to lift.
    Open(ann);
    EXPECT_FALSE(Shows("Seated"));

    // In a headset, seated puts the eyes at the desktop's height, wherever the headset is.
    player.PutOnHeadset();
    Click({"Seated"});
    player.Headset().Track({.node = XRNode::Head, .position = {0, 1.1F, 0}});
    Step(2);
    EXPECT_NEAR(eyes.Position().y, PlayerRig::DesktopEyeHeight, 1e-3F);
    Look();

    // Standing, the eyes are where the headset is.
    Click({"Seated"});
    EXPECT_NEAR(eyes.Position().y, 1.1F, 1e-3F);

    // Seated again, with the headset's display off, they are at the desktop's height.
    Click({"Seated"});
    player.Headset().displayActive = false;
    Step(2);
    EXPECT_NEAR(eyes.Position().y, PlayerRig::DesktopEyeHeight, 1e-3F);
}

}  // namespace
}  // namespace Vorn::Testing
