/*
 * Checks the signs shown on avatars: the name, the state of the voice call and the bars that
 * follow the volume. Two peers with synthetic voices meet in a room, and the tests mostly look at
 * Ann's copy of Bob's avatar, since the indicators on one's own avatar stay off. Changes come from
 * the menu, the voice connection, the peer's properties or the camera, and the tests then read the
 * state of the label, sprite or bars.
 */
#include "support/avatars/avatar_test.h"
#include "support/voip/voices.h"
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/samples/social/avatar/indicators/avatar_audio_status_indicator.h"
#include "vorn/samples/social/avatar/indicators/avatar_name_indicator.h"
#include "vorn/samples/social/avatar/indicators/speech_indicator.h"

namespace Vorn::Testing {
namespace {

using namespace Samples;
using Rooms::RoomClient;

// Puts all three indicators on one avatar. The label and the sprite sit on the root, where the
// tests find them with Require, while the speech indicator has a child of its own that can turn
// without turning the avatar.
void BuildIndicators(SceneObject& root) {
    root.Add<Avatars::VoipAvatar>().audioSourcePosition = root.GetTransform();
    root.Add<Label>();
    root.Add<AvatarNameIndicator>();
    root.Add<AvatarAudioStatusIndicator>().indicator = root.Add<SpriteImage>();

    auto& speech = root.AddChild("Speech").Add<SpeechIndicator>();
    speech.sampleSecondsPerIndicator = 0.05F;
    speech.minIndicatorScale = Vector3(1);
    speech.maxIndicatorScale = Vector3(5);
    // Four bars between scales 1 and 5 put the steps at whole numbers, 1, 2, 3 and 4, which the
    // bar test relies on.
    for (int i = 0; i < 4; ++i) speech.volumeIndicators.emplace_back(speech.Object().AddChild("Bar").GetTransform());
}

class Indicators : public AvatarTest {
protected:
    // Looks the component up anew at each call. A reference kept from before Bob's avatar is
    // rebuilt would point into the old one.
    template <class T>
    T& OnBob() {
        return *Ref(AvatarOf(ann, bob)->Object().FindInSubtree<T>());
    }

    // Members are initialised in the order of declaration: the voices and templates must come
    // before the peers that use them.
    Voices voices{world};
    ObjectTemplate first = AddTemplate("First", BuildIndicators);
    ObjectTemplate second = AddTemplate("Second", BuildIndicators);
    RoomClient& ann = AddAvatarPeer("Ann", voices.Speaking(Tone(400)));
    RoomClient& bob = AddAvatarPeer("Bob", voices.Speaking(Tone(700)));
};

TEST_F(Indicators, ANameShowsWhileTheMenuIsOpenEvenIfItsPeerCameWhileItWasClosed) {
    auto& menu = ann.Object().AddChild("Menu").Add<SocialMenu>();
    // Closed before Bob arrives, so his name indicator has to start out hidden and still notice
    // the opening later.
    menu.Object().SetActive(false);
    Gather({&ann, &bob});
    const Label& name = OnBob<Label>();
    EXPECT_FALSE(name.IsEnabled());

    AddObject("Eyes").Add<Camera>().GetTransform().SetPose({1, 2, 0}, Euler(0, 90, 0));
    menu.spawnRelativeTransform = AddObject("Place").GetTransform();
    menu.spawnRelativeTransform->SetLocalPose({0, 0, 3}, Euler(20, 0, 0));
    menu.Request();
    // The place lies 3 units ahead of the camera. Turned by 90 degrees, ahead is +X, so the menu
    // lands at (1 + 3, 2, 0), and the place's pitch of 20 joins the camera's turn of 90.
    EXPECT_THAT(menu.GetTransform().Position(), IsNear({4, 2, 0}));
    EXPECT_THAT(menu.GetTransform().Rotation(), IsTurnedLike(Euler(20, 90, 0)));
    EXPECT_TRUE(name.IsEnabled());
    EXPECT_EQ(name.text, "(unnamed)");
    EXPECT_FALSE(AvatarOf(ann, ann)->Object().Require<Label>().IsEnabled());
    EXPECT_FALSE(AvatarOf(bob, ann)->Object().Require<Label>().IsEnabled()) << "Bob has no menu.";

    bob.Me().Set("vorn.samples.social.name", "Bob");
    Settle({&ann, &bob});
    EXPECT_EQ(name.text, "Bob");
    menu.Object().SetActive(false);
    EXPECT_FALSE(name.IsEnabled());
}

TEST_F(Indicators, TheVoiceStateShowsUntilTheCallWorksAndARebuiltAvatarKnowsThatItDoes) {
    Gather({&ann, &bob});
    // A stranger has no voice to connect, so its indicator stays lit as a contrast to Bob's.
    const RawPeer& mute = AddStranger(ann, "First");
    const auto& waiting = AvatarOf(ann, mute.record.uuid)->Object().Require<SpriteImage>();
    ASSERT_TRUE(StepUntil([&] { return !OnBob<SpriteImage>().IsEnabled(); }));
    EXPECT_TRUE(waiting.IsEnabled());
    EXPECT_EQ(waiting.color, (Color{1, 0.4F, 0, 1}));
    EXPECT_FALSE(AvatarOf(ann, ann)->Object().Require<SpriteImage>().IsEnabled());

    // The call already works and does not change state now, so the new avatar must ask for the
    // present state instead of waiting for an event.
    AvatarsOf(bob).CreateLocalAvatar(second);
    Settle({&ann, &bob});
    EXPECT_FALSE(OnBob<SpriteImage>().IsEnabled());

    // Raised by hand, so the loss shows at once, with no step in between and no real break in the
    // connection.
    ConnectionOf(ann, bob)->OnIceConnectionStateChanged.Raise(Voip::IceConnectionState::disconnected);
    EXPECT_TRUE(OnBob<SpriteImage>().IsEnabled());
    EXPECT_EQ(OnBob<SpriteImage>().color, (Color{1, 0, 0, 1}));
}

TEST_F(Indicators, BarsFollowTheVolumeAndStandSidewaysToTheViewer) {
    using enum SpeechIndicator::Mode;
    AddObject("Eyes").Add<Camera>().GetTransform().SetPosition({3, 0, 0});
    Gather({&ann, &bob});
    auto& speech = OnBob<SpeechIndicator>();
    // Applies the settings, then waits until the active bars, rounded to whole scales, match the
    // list. Hidden bars are left out, so the length of the list also checks how many are shown.
    const auto comesToShow = [&](SpeechIndicator::Mode mode, float min, float max, const std::vector<float>& scales) {
        speech.mode = mode;
        speech.minVolume = min;
        speech.maxVolume = max;
        Step();
        return StepUntil([&] {
            std::vector<float> shown;
            for (const auto& bar : speech.volumeIndicators) {
                if (bar->Object().IsActive()) shown.push_back(std::round(bar->LocalScale().x));
            }
            return shown == scales;
        });
    };

    // The tone's mean absolute value is 0.32.
    EXPECT_TRUE(comesToShow(Current, 0.12F, 0.52F, {1, 2}));
    // With limits 0.12 and 0.52, a volume of 0.32 lies halfway. Current therefore lights two of
    // the four bars, and History scales each bar to 1 + 0.5 * 4 = 3.
    EXPECT_TRUE(comesToShow(History, 0.12F, 0.52F, {3, 3, 3, 3}));
    EXPECT_THAT(speech.GetTransform().Forward(), IsNear(Axis::Forward));
    // Equal limits leave a range of zero width: a volume above it counts as full and one below it
    // as silent.
    EXPECT_TRUE(comesToShow(Current, 0.1F, 0.1F, {1, 2, 3, 4}));
    EXPECT_TRUE(comesToShow(History, 0.1F, 0.1F, {5, 5, 5, 5}));
    EXPECT_TRUE(comesToShow(Current, 0.9F, 0.9F, {}));

    // The bars turn their side to a viewer who moves, and Ann's own indicator is off.
    Camera::Main()->GetTransform().SetPosition({1, 0, 1});
    Step();
    // From the origin the viewer is now towards (1, 0, 1), and the expected forward is at a right
    // angle to that.
    EXPECT_THAT(speech.GetTransform().Forward(), IsNear(Normalized(Vector3(-1, 0, 1))));
    EXPECT_FALSE(AvatarOf(ann, ann)->Object().FindInSubtree<SpeechIndicator>()->IsEnabled());
}

}  // namespace
}  // namespace Vorn::Testing
