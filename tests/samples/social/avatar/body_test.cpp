/*
 * Checks what an avatar's parts show on the peer that owns it and on the copies that others hold.
 * The skin tests follow a texture id from the stored setting to the copies, including ids that
 * match no texture. The body tests feed in tracked poses and raw network payloads, then compare
 * the result with values worked out from the configured speeds. Strangers are peers whose data the
 * test writes itself, which lets it send what a regular peer would not.
 */
#include "support/avatars/avatar_test.h"
#include "vorn/avatars/hints/avatar_hint_float.h"
#include "vorn/engine/core/system/application.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/samples/social/avatar/floating_avatar.h"
#include "vorn/samples/social/avatar/hand_animation.h"

namespace Vorn::Testing {
namespace {

using namespace Avatars;
using namespace Samples;
using Rooms::RoomClient;

// Serves both as the key of the stored setting and as the key under which a stranger brings its
// skin.
constexpr std::string_view SkinKey = "vorn.avatar.texture.uuid";

class Skins : public AvatarTest {
protected:
    Skins() {
        // The images are alike, so the tests tell skins apart by pointer. Three entries make 0 to
        // 2 the valid ids.
        for (int i = 0; i < 3; ++i) skins->Textures.push_back(std::make_shared<ImageTexture>(Image({1, 1})));
        AddTemplate("Skinned", [this](SceneObject& root) {
            auto& skin = root.Add<TexturedAvatar>();
            skin.Textures = skins;
            skin.RandomTextureOnSpawn = skin.SaveTextureSetting = true;
        });
    }

    static TexturedAvatar& SkinOf(const Ref<Avatar>& avatar) { return avatar->Object().Require<TexturedAvatar>(); }

    // Member initialisers run before the constructor's body, so the catalogue exists when the body
    // fills it.
    std::shared_ptr<AvatarTextureCatalogue> skins = std::make_shared<AvatarTextureCatalogue>();
    Settings& settings = world.App().GetSettings();
};

TEST_F(Skins, AChangeIsStoredAndSeenByThoseThereAndByALateJoiner) {
    settings.Set(SkinKey, "1");
    RoomClient& ann = AddAvatarPeer("Ann");
    RoomClient& bob = AddAvatarPeer("Bob");
    Gather({&ann, &bob});
    EXPECT_EQ(SkinOf(AvatarOf(bob, ann)).GetTexture(), skins->Get(1));

    SkinOf(AvatarOf(ann, ann)).SetTexture(skins->Get(2));
    // This texture is not in the catalogue and has no id to send or store, so the choice of 2 must
    // stand.
    SkinOf(AvatarOf(ann, ann)).SetTexture(std::make_shared<ImageTexture>(Image({1, 1})));
    EXPECT_EQ(settings.Get(SkinKey), "2");
    // Makes the setting differ from the skin being worn. Bob's copy can then show 2 only if the id
    // came from Ann, and a copy that wrote to the setting would be noticed.
    settings.Set(SkinKey, "0");
    Settle({&ann, &bob});
    EXPECT_EQ(SkinOf(AvatarOf(bob, ann)).GetTexture(), skins->Get(2));

    RoomClient& late = AddAvatarPeer("Late");
    Join(late, ann);
    EXPECT_EQ(SkinOf(AvatarOf(late, ann)).GetTexture(), skins->Get(2));
    EXPECT_EQ(settings.Get(SkinKey), "0") << "Copies store nothing.";
}

TEST_F(Skins, ABadIdCostsOnlyThatSkinAndABadStoredOneCountsAsNone) {
    RoomClient& host = AddPeer("Host");
    CreateRoom(host);
    // Id 3 is one past the end of the three textures.
    const RawPeer& bad = AddStranger(host, "Skinned", {{SkinKey, "3"}});
    const RawPeer& sound = AddStranger(host, "Skinned", {{SkinKey, "2"}});
    settings.Set(SkinKey, "tartan");
    RoomClient& ann = AddAvatarPeer("Ann");
    Join(ann, host);

    EXPECT_EQ(SkinOf(AvatarOf(ann, bad.record.uuid)).GetTexture(), nullptr);
    EXPECT_EQ(SkinOf(AvatarOf(ann, sound.record.uuid)).GetTexture(), skins->Get(2));
    // The replacement for the bad setting is picked at random, so the expected skin is looked up
    // through whatever id is now stored.
    EXPECT_EQ(SkinOf(AvatarOf(ann, ann)).GetTexture(), skins->Get(settings.Get(SkinKey).value()));
    EXPECT_THAT(log.TakeErrors(), testing::SizeIs(2));
}

using Bodies = AvatarTest;

TEST_F(Bodies, TheTorsoTrailsAndTurnsByItsCurvesAndSettlesEvenInLongFrames) {
    AddTemplate("Floating", [](SceneObject& root) {
        root.Add<ThreePointTrackedAvatar>();
        auto& body = root.Add<FloatingAvatar>();
        for (auto* part : {&body.head, &body.torso, &body.leftHand, &body.rightHand}) {
            *part = root.AddChild("Part").GetTransform();
        }
        body.baseOfNeckHint = body.head;
        // Each curve has a single key and so gives one constant speed, which keeps the expected
        // values easy to work out.
        body.torsoFootCurve = {{0, 10}};
        body.torsoFacingCurve = {{0, 500}};
    });
    const Vector3 neck(1, 1, 0);
    // The head is pitched by 30 degrees as well as turned by 90; the torso must take over only the
    // turn.
    AddHint(AvatarHints::NodePosRot::Head, neck, Euler(30, 90, 0));
    const RoomClient& ann = AddAvatarPeer("Ann");
    Step();
    const Transform& torso = *AvatarOf(ann, ann)->Object().Require<FloatingAvatar>().torso;

    EXPECT_THAT(torso.Position(), IsNear(neck));
    // The numbers fit a frame of 0.02 s: the foot covers 10 * 0.02 = 0.2 of the one unit to the
    // neck, and the facing turns 500 * 0.02 = 10 degrees. The first rotation tilts the torso from
    // straight down towards the trailing foot.
    EXPECT_THAT(torso.Rotation(),
                IsTurnedLike(FromToRotation(-Axis::Up, Vector3(0.2F, 0, 0) - neck) * Euler(0, 10, 0)));
    // At 300 ms a frame the raw steps overshoot, 10 * 0.3 = 3 times the distance and 150 degrees
    // of a 90 degree turn, so without a limit the torso would swing past its goal.
    Step(5, 300ms);
    EXPECT_THAT(torso.Rotation(), IsTurnedLike(Euler(0, 90, 0)));
}

TEST_F(Bodies, GripsTravelAsJsonAndTheFingersFollowAtTheirSpeed) {
    AddTemplate("Handy", [](SceneObject& root) {
        auto& hands = root.Add<HandAnimation>();
        hands.speed = 5;
        hands.leftHandAnimator = root.Add<Animator>();
        hands.rightHandAnimator = root.Add<Animator>();
    });
    AddObject("No Controller").Add<AvatarHintFloat>();
    RoomClient& ann = AddAvatarPeer("Ann");
    RoomClient& eve = AddPeer("Eve");
    Gather({&ann, &eve});
    const auto sent = Overhear(eve, ann, "HandAnimation");
    EXPECT_THAT(sent, testing::MatchesRegex(R"(\{"l":0(\.0)?,"r":0(\.0)?\})"));

    RawPeer& stranger = AddStranger(ann, "Handy");
    auto& hands = AvatarOf(ann, stranger.record.uuid)->Object().Require<HandAnimation>();
    // While disabled, the component still receives, but its fingers do not move, so the steps
    // counted below start from zero.
    hands.SetEnabled(false);
    // The first payload is good. The second holds a number too large for a float and the third is
    // not valid JSON; both must be refused whole, leaving the first grips as the target.
    for (const char* payload : {R"({"l":1,"r":0.15})", R"({"l":0,"r":1e39})", R"({"l":NaN,"r":0})"}) {
        SendAs(stranger, ann, "HandAnimation", payload);
    }
    EXPECT_THAT(log.TakeErrors(), testing::SizeIs(2));
    hands.SetEnabled(true);
    Step(3);
    // Speed 5 over three frames of 0.02 s gives 0.3 on the way to 1. The right hand needs only
    // 0.15, reaches it in the second frame and must stop there exactly.
    EXPECT_NEAR(hands.leftHandAnimator->GetFloat("Grip"), 0.3F, 1e-5F);
    EXPECT_EQ(hands.rightHandAnimator->GetFloat("Grip"), 0.15F);
}

}  // namespace
}  // namespace Vorn::Testing
