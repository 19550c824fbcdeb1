/*
 * Checks what the player and others see of an avatar, mostly by taking pictures and counting the
 * pixels of a given colour. A single rig drives the avatars of all peers, so a peer is set apart
 * by its origin: one moved by 20 units has its copies of the others there too. The tests add
 * peers, gather them in a room where more than one is needed, and let frames and messages pass
 * before they look. The pixel thresholds hold for the picture sizes and camera places used here.
 */
#include "apps/vorn/avatars/avatars.h"

#include "apps/vorn/art/palette.h"
#include "apps/vorn/avatars/framed_mirror.h"
#include "apps/vorn/avatars/skin_preview.h"
#include "apps/vorn/avatars/skins.h"
#include "support/avatars/avatar_test.h"
#include "support/graphics/graphics_test.h"
#include "support/player/test_player.h"
#include "support/voip/voices.h"
#include "vorn/samples/social/menu/social_menu.h"

namespace Vorn::Testing {
namespace {

using namespace App;
using Rooms::RoomClient;
using Samples::TexturedAvatar;

constexpr PixelSize PictureSize{640, 640};
constexpr Vector3 Eyes{0, 1.6F, 0};

/// One player, whose rig moves the avatars of all peers. The parameter is the template that they choose.
class AppAvatars : public AvatarTest, public testing::WithParamInterface<const char*> {
protected:
    AppAvatars() {
        world.AddService<GlDevice>();
        // The skin is fixed before any peer is added, since IsFoxFur looks for one fur colour
        // only.
        world.App().GetSettings().Set(TexturedAvatar::SkinKey, "0");
        AddAvatarHints(rig);
    }

    RoomClient& AddUser(std::string name, const Vector3& origin = {}, const Builder& build = {}) {
        return AddPeer(std::move(name), [&](SceneObject& peer) {
            peer.GetTransform().SetPosition(origin);
            // The template is set before `build` runs, so a test's own additions find the avatar
            // manager in place.
            AddAvatarManager(peer).LocalTemplateUuid = GetParam();
            if (build) build(peer);
        });
    }

    /// Puts on a headset, raises the left hand and makes a fist of the right.
    void Wave() {
        player.PutOnHeadset();
        player.MoveHand(raised, LookRotation(Axis::Up, Axis::Right), XRNode::LeftHand);
        player.MoveHand({0.25F, 1.1F, 0.25F});
        player.Controller().axes[XRAxis::Grip] = 1;
    }

    Image LookAt(const Vector3& target, const Vector3& from) {
        camera.GetTransform().SetPosition(from);
        camera.GetTransform().LookAt(target);
        return Photograph(camera, PictureSize);
    }

    const Vector3 raised{-0.36F, 1.62F, 0.12F};
    // The rig is declared before the player, which is built from it; members are initialised in
    // this order.
    PlayerRig& rig = AddPlayerRig(world.ActiveScene());
    TestPlayer player{rig, [this] { Step(); }};
    Camera& camera = AddObject("Onlooker").Add<Camera>();
};

Transform& PartOf(const Ref<Avatars::Avatar>& avatar, std::string_view name) {
    return Ref(avatar->Object().FindByName(name))->GetTransform();
}

// Red must lead green, and green lead blue, by a factor of 1.4 each. (0.8, 0.5, 0.3) passes, as
// 0.8 > 0.7 and 0.5 > 0.42; a grey of 0.6 fails, as 0.6 is not above 0.84.
MATCHER(IsFoxFur, "") {
    return arg.r > 0.45F && arg.r > 1.4F * arg.g && arg.g > 1.4F * arg.b;
}

MATCHER(IsDark, "") {
    return std::max({arg.r, arg.g, arg.b}) < 0.33F;
}

TEST_P(AppAvatars, ACopyFollowsHeadHandsAndGripAndShowsItsFaceOnlyInFront) {
    const Vector3 away(20, 0, 0);
    RoomClient& ann = AddUser("Ann");
    RoomClient& bob = AddUser("Bob", away);
    Gather({&ann, &bob});
    // Bob's own avatar follows the same rig from the same origin, so it would cover the copy of
    // Ann's in the pictures.
    AvatarOf(bob, bob)->Object().SetActive(false);
    const auto copy = AvatarOf(bob, ann);
    // The angle between the knuckles' local rotation and the default one: above 79 is taken for a
    // fist, below 10 for an open hand.
    const auto curl = [&](std::string_view hand) {
        return Angle(Ref(PartOf(copy, hand).Object().FindByName("Knuckles"))->GetTransform().LocalRotation(), {});
    };

    // On the desktop, Ann's copy holds its hands where Bob's rig does.
    Step(3);
    Settle({&ann, &bob});  // The poses sent in those frames have reached the copy.
    EXPECT_THAT(PartOf(copy, "Left Hand").Position(),
                IsNear(away + rig.left.controller->GetTransform().Position(), 0.01F));
    EXPECT_GT(PartOf(copy, "Right Hand").Position().y, 0.8F) << "on the desktop too";

    // In a headset, Bob raises his open left hand and grips with his right: the copy does the same, its head at his
    // eyes.
    Wave();
    ASSERT_TRUE(StepUntil([&] { return curl("Right Hand") > 79; }));
    Step(50);
    Settle({&ann, &bob});
    EXPECT_LT(curl("Left Hand"), 10);
    EXPECT_THAT(PartOf(copy, "Head").Position(), IsNear(away + Eyes));
    // Poses are carried relative to the peer, so the hand raised at (-0.36, 1.62, 0.12) is
    // expected at (19.64, 1.62, 0.12).
    EXPECT_THAT(PartOf(copy, "Left Hand").Position(), IsNear(away + raised, 0.01F));

    // Its face shows from in front, and from behind there is nothing dark to see.
    const auto darkAtHead = [&](const Vector3& from) {
        // At a distance of 1, a view of 8 degrees spans about 0.14 units, so the face fills much
        // of the picture and thousands of dark pixels can be asked for.
        camera.fieldOfView = 8;
        return CountPixels(LookAt(away + Eyes, away + Eyes + from), IsDark());
    };
    EXPECT_GT(darkAtHead({0, 0, 1}), 5000);
    EXPECT_EQ(darkAtHead({0, 0, -1}), 0);
}

TEST_P(AppAvatars, SomeoneOnTheSameSpotDoesNotBlockTheView) {
    // Both peers stand at the origin, so the heads of all their avatars are where the head camera
    // is, and any that were drawn would show up in the count.
    RoomClient &ann = AddUser("Ann"), &bob = AddUser("Bob");
    Gather({&ann, &bob});
    Step(3);
    Settle({&ann, &bob});
    EXPECT_EQ(CountPixels(Photograph(*rig.headCamera), testing::AnyOf(IsFoxFur(), IsDark())), 0);
}

TEST_P(AppAvatars, ThePlayerSeesNoOwnHeadExceptInTheMirrorWhereARaisedLeftHandIsOnTheLeft) {
    AddUser("Ann");
    Wave();
    Step(50);
    EXPECT_EQ(CountPixels(Photograph(*rig.headCamera), testing::AnyOf(IsFoxFur(), IsDark())), 0);

    // The frame is switched off so that none of its pixels can be counted as fur.
    AddMirror(AddObject("Furniture"), {0, 0, 1.3F}, 0).Object().Parent()->FindByName("Frame")->SetActive(false);
    Step();
    const Image view = Photograph(*rig.headCamera, PictureSize);
    // Counts fur in the 110 rows from 290 to 399, around the middle of the 640. The left hand,
    // raised to 1.62, is near eye height and falls in this band, left of the head; the right hand
    // is held lower, at 1.1, so the right side must stay empty.
    const auto furAtEyeLevel = [&](int from, int to) {
        int count = 0;
        for (int y = 290; y < 400; ++y) {
            for (int x = from; x < to; ++x) count += testing::Value(view.At(x, y), IsFoxFur());
        }
        return count;
    };
    EXPECT_GT(furAtEyeLevel(280, 360), 500) << "the head";
    EXPECT_GT(furAtEyeLevel(0, 270), 100);
    EXPECT_EQ(furAtEyeLevel(370, 640), 0);
}

TEST_P(AppAvatars, ShowsTheNameTheVoiceStateAndSpeechOfOthers) {
    Voices voices(world);
    RoomClient& ann = AddUser("Ann", {}, voices.Speaking(Tone(400)));
    RoomClient& bob = AddUser("Bob", {20, 0, 0}, [&](SceneObject& peer) {
        voices.Speaking(Tone(700))(peer);
        peer.AddChild("Menu").Add<Samples::SocialMenu>();
    });
    ann.Me().Set("vorn.samples.social.name", "Ann Example");
    rig.headCamera->SetEnabled(false);
    const Vector3 head = Eyes + Vector3(20, 0, 0);
    const auto look = [&] { return LookAt(head, head + Vector3(0.4F, 0, 1.4F)); };
    const auto attempting = LooksLike({1, 0.4F, 0});

    Gather({&ann, &bob});
    AvatarOf(bob, bob)->Object().SetActive(false);
    look();  // The signs turn to where the camera is.
    ASSERT_TRUE(StepUntil([&] { return Hears(bob, ann, 400); }));
    const auto waves = AvatarOf(bob, ann)->Object().FindByName("Speech");
    ASSERT_TRUE(StepUntil([&] { return waves->Child(2).IsActive(); }));
    const Image speaking = look();
    EXPECT_GT(CountPixels(speaking, LooksLike(Palette::Good)), 300);
    EXPECT_GT(CountPixels(speaking, LooksLike(Palette::Text, 0.004F)), 200);
    // The colour must be absent now, so that its appearance below can be put down to the change of
    // state.
    EXPECT_EQ(CountPixels(speaking, attempting), 0);

    // The event is raised by hand, which shows the sign for a connection in progress without
    // disturbing the real one.
    ConnectionOf(bob, ann)->OnIceConnectionStateChanged.Raise(Voip::IceConnectionState::checking);
    Step();
    EXPECT_GT(CountPixels(look(), attempting), 30);
}

TEST_P(AppAvatars, EachSkinShowsOnTheAvatarAndThePreviewAndIsUnlikeTheOthers) {
    RoomClient& ann = AddUser("Ann");
    const TexturedAvatar& preview = AddSkinPreview(ann.Object(), 0.2F);
    Step();
    ASSERT_EQ(Skins()->Count(), 12);

    std::vector<Color> seen;
    for (const auto& skin : *Skins()) {
        AvatarOf(ann, ann)->Object().Require<TexturedAvatar>().SetTexture(skin);
        Step();
        // The preview is never set here: it has to follow the skin that the peer's avatar wears.
        EXPECT_EQ(preview.GetTexture(), skin);
        const Color fur = ColorAt(LookAt(Eyes, {0, 1.6F, -1}), camera, Eyes);
        // Each fur colour is compared with those before it, so the 12 skins make 66 pairs, and one
        // look-alike fails the test.
        EXPECT_THAT(seen, testing::Not(testing::Contains(LooksLike(fur, 0.07F))));
        seen.push_back(fur);
    }
}

// Runs every test above once for each template, with the template's name at the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Each, AppAvatars, testing::Values("Floater", "Astronaut"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace Vorn::Testing
