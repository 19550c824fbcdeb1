#include "vorn/avatars/avatars.h"

#include "support/avatars/avatar_test.h"
#include "support/graphics/graphics_test.h"
#include "support/voip/voices.h"
#include "support/xr/scripted_xr.h"
#include "vorn/art/palette.h"
#include "vorn/art/park.h"
#include "vorn/avatars/framed_mirror.h"
#include "vorn/avatars/skin_preview.h"
#include "vorn/avatars/skins.h"
#include "vorn/engine/graphics/resources/png.h"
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
        world.App().GetSettings().Set(TexturedAvatar::SkinKey, "0");
        AddAvatarHints(rig);
    }

    RoomClient& AddUser(std::string name, const Vector3& origin = {}, const Builder& build = {}) {
        return AddPeer(std::move(name), [&](SceneObject& peer) {
            peer.GetTransform().SetPosition(origin);
            AddAvatarManager(peer).LocalTemplateUuid = GetParam();
            if (build) build(peer);
        });
    }

    /// Puts on a headset, raises the left hand and makes a fist of the right.
    void Wave() {
        xr.displayActive = true;
        xr.Track({.node = XRNode::Head, .position = Eyes});
        xr.Track({.node = XRNode::LeftHand, .position = raised, .rotation = LookRotation(Axis::Up, Axis::Right)});
        xr.Track({.node = XRNode::RightHand, .position = {0.25F, 1.1F, 0.25F}});
        xr.subsystems.emplace_back();
        xr.ConnectController(XRNode::RightHand).axes[XRAxis::Grip] = 1;
    }

    Image LookAt(const Vector3& target, const Vector3& from) {
        camera.GetTransform().SetPosition(from);
        camera.GetTransform().LookAt(target);
        return Photograph(camera, PictureSize);
    }

    const Vector3 raised{-0.36F, 1.62F, 0.12F};
    ScriptedXR& xr = world.AddService<ScriptedXR>();
    PlayerRig& rig = AddPlayerRig(world.ActiveScene());
    Camera& camera = AddObject("Onlooker").Add<Camera>();
};

Transform& PartOf(const Ref<Avatars::Avatar>& avatar, std::string_view name) {
    return Ref(avatar->Object().FindByName(name))->GetTransform();
}

MATCHER(IsFoxFur, "") {
    return arg.r > 0.45F && arg.r > 1.4F * arg.g && arg.g > 1.4F * arg.b;
}

MATCHER(IsDark, "") {
    return std::max({arg.r, arg.g, arg.b}) < 0.25F;
}

TEST_P(AppAvatars, ACopyFollowsHeadHandsAndGripAndShowsItsFaceOnlyInFront) {
    const Vector3 away(20, 0, 0);
    RoomClient& ann = AddUser("Ann");
    RoomClient& bob = AddUser("Bob", away);
    Gather({&ann, &bob});
    AvatarOf(bob, bob)->Object().SetActive(false);
    const auto copy = AvatarOf(bob, ann);
    const auto curl = [&](std::string_view hand) {
        return Angle(Ref(PartOf(copy, hand).Object().FindByName("Knuckles"))->GetTransform().LocalRotation(), {});
    };

    Step(3);
    Settle({&ann, &bob});
    EXPECT_THAT(PartOf(copy, "Left Hand").Position(),
                IsNear(away + rig.left.controller->GetTransform().Position(), 0.01F));
    EXPECT_GT(PartOf(copy, "Right Hand").Position().y, 0.8F) << "on the desktop too";

    Wave();
    ASSERT_TRUE(StepUntil([&] { return curl("Right Hand") > 79; }));
    Step(50);
    Settle({&ann, &bob});
    EXPECT_LT(curl("Left Hand"), 10);
    EXPECT_THAT(PartOf(copy, "Head").Position(), IsNear(away + Eyes));
    EXPECT_THAT(PartOf(copy, "Left Hand").Position(), IsNear(away + raised, 0.01F));

    const auto darkAtHead = [&](const Vector3& from) {
        camera.fieldOfView = 8;
        return CountPixels(LookAt(away + Eyes, away + Eyes + from), IsDark());
    };
    EXPECT_GT(darkAtHead({0, 0, 1}), 5000);
    EXPECT_EQ(darkAtHead({0, 0, -1}), 0);
}

TEST_P(AppAvatars, ThePlayerSeesNoOwnHeadExceptInTheMirrorWhereARaisedLeftHandIsOnTheLeft) {
    AddUser("Ann");
    Wave();
    Step(50);
    EXPECT_EQ(CountPixels(Photograph(*rig.headCamera), testing::AnyOf(IsFoxFur(), IsDark())), 0);

    AddMirror(AddObject("Furniture"), {0, 0, 1.3F}, 0).Object().Parent()->FindByName("Frame")->SetActive(false);
    Step();
    const Image view = Photograph(*rig.headCamera, PictureSize);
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
    look();
    ASSERT_TRUE(StepUntil([&] { return Hears(bob, ann, 400); }));
    const auto waves = AvatarOf(bob, ann)->Object().FindByName("Speech");
    ASSERT_TRUE(StepUntil([&] { return waves->Child(2).IsActive(); }));
    const Image speaking = look();
    EXPECT_GT(CountPixels(speaking, LooksLike(Palette::Good)), 300);
    EXPECT_GT(CountPixels(speaking, LooksLike(Palette::Text, 0.004F)), 200);
    EXPECT_EQ(CountPixels(speaking, attempting), 0);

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
        EXPECT_EQ(preview.GetTexture(), skin);
        const Color fur = ColorAt(LookAt(Eyes, {0, 1.6F, -1}), camera, Eyes);
        EXPECT_THAT(seen, testing::Not(testing::Contains(LooksLike(fur, 0.07F))));
        seen.push_back(fur);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, AppAvatars, testing::Values("Floater", "Astronaut"),
                         [](const auto& info) { return info.param; });

// GALLERY
TEST_P(AppAvatars, Gallery) {
    AddObject("L", Art::BuildLandscape);
    AddObject("P", Art::BuildPlaza);
    std::vector<RoomClient*> all;
    for (int i = 0; i < 12; ++i)
        all.push_back(
            &AddUser("A", Vector3(i ? (i % 6) * -0.9F + 2.2F : 0, i > 5 ? 0.0F : 0, i ? -3.F - (i / 6) * 0 : 0) +
                              Vector3(0, i > 5 ? 1.5F : 0, 0)));
    Wave();
    Step(3);
    for (int i = 0; i < 12; ++i)
        AvatarOf(*all[i], *all[i])->Object().Require<TexturedAvatar>().SetTexture(Skins()->Get(i));
    AddMirror(AddObject("Furniture"), {0, 0, 2.2F}, 0);
    AddSkinPreview(all[0]->Object(), 0.5F).GetTransform().SetPosition({-1.1F, 1.4F, 2});
    Step(40, 100ms);
    camera.fieldOfView = 45;
    for (Vector3 f : {Vector3(0.3F, 0.2F, 1.8F), {1.3F, 0.2F, 1.2F}, {-1.8F, 0.1F, 0}, {-0.9F, 0.4F, -1.6F}})
        LookAt({0, 1.25F, 0}, Vector3(0, 1.3F, 0) + f);
    LookAt({-0.1F, 1.55F, 0}, {-0.2F, 1.6F, 0.8F});
    LookAt({0, 1.3F, 2.2F}, {1.8F, 1.6F, -1.2F});
    Photograph(*rig.headCamera, PictureSize);
    xr.Track({.node = XRNode::Head, .position = Eyes, .rotation = Euler(50, 0, 0)});
    Step(3);
    Photograph(*rig.headCamera, PictureSize);
    camera.GetTransform().SetPosition({0, 2.1F, 0});
    camera.GetTransform().LookAt({0, 2.1F, -3});
    camera.fieldOfView = 50;
    AvatarOf(*all[0], *all[0])->Object().SetActive(false);
    Photograph(camera, {1280, 640});
    Image sheet({384 * 6, 384 * 2});
    for (int i = 0; i < 12; ++i)
        for (int y = 0; y < 384; ++y)
            for (int x = 0; x < 384; ++x)
                sheet.Set(i % 6 * 384 + x, (1 - i / 6) * 384 + y,
                          static_cast<ImageTexture&>(*Skins()->Get(i)).Pixels().At(x, y));
    SavePng(sheet, "/tmp/avp/sheet.png");
}
// END
}  // namespace
}  // namespace Vorn::Testing
