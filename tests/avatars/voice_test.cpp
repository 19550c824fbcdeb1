#include "support/avatars/avatar_test.h"
#include "support/voip/voices.h"
#include "vorn/avatars/voip_avatar.h"

namespace Vorn::Testing {
namespace {

using namespace Avatars;
using Rooms::RoomClient;

using VoipAvatars = AvatarTest;

TEST_F(VoipAvatars, AVoiceIsLouderInTheEarOnItsAvatarsSideAlsoAfterARebuild) {
    const Builder speaking = [](SceneObject& root) {
        root.Add<VoipAvatar>().audioSourcePosition = root.AddChild("Mouth").GetTransform();
    };
    AddTemplate("First", speaking);
    const ObjectTemplate second = AddTemplate("Second", speaking);
    Voices voices(world);
    AddObject("Ears").Add<AudioListener>();
    RoomClient& ann = AddAvatarPeer("Ann", voices.Speaking(Tone(400)));
    RoomClient& bob = AddAvatarPeer("Bob", voices.Speaking(Tone(1500)));
    Gather({&ann, &bob});
    ASSERT_TRUE(StepUntil([&] { return Hears(ann, bob, 1500); }));

    // How much louder Bob is in Ann's left ear than in her right when he stands there.
    const auto balanceAt = [&](float x) {
        AvatarOf(ann, bob)->GetTransform().SetPosition({x, 0, 0});
        Step(5);
        voices.ListenAs(ann);
        Stereo heard;
        EXPECT_TRUE(StepUntil([&] {
            Step();  // Long enough to hold a tone.
            heard = voices.speaker.Take();
            return heard.Level(1500) > 0.05F;
        }));
        return Loudness(heard.left) / Loudness(heard.right);
    };
    EXPECT_GT(balanceAt(-1), 1.5F);

    // Rebuilt as another avatar, Bob is still heard from where he stands, now on her right.
    AvatarsOf(bob).CreateLocalAvatar(second);
    Settle({&ann, &bob});
    EXPECT_LT(balanceAt(1), 1 / 1.5F);

    // Ann's own avatar has no call, and she listens from its mouth.
    const auto& own = AvatarOf(ann, ann)->Object().Require<VoipAvatar>();
    EXPECT_EQ(own.PeerConnection(), nullptr);
    EXPECT_EQ(AvatarsOf(ann).ListeningPoint(), own.audioSourcePosition.Get());
}

}  // namespace
}  // namespace Vorn::Testing
