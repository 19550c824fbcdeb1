/*
 * Sets up voice connections without a room: the tests carry the signalling messages themselves, by
 * calling SignalWith in the condition of StepUntil while frames run. The other end is a second
 * DirectCall, an RtcParty or a Browser. Progress is read from connection states, from the captured
 * log and from the tones heard at the audio sinks. One test puts a recording adapter in place of
 * the real one, to see which poses the connection passes on.
 */
#include "support/voip/direct_call.h"
#include "support/voip/voices.h"
#include "support/world_test.h"
#include "vorn/voip/voip_listener.h"
#include "vorn/voip/webrtc/log_chatter.h"

namespace Vorn::Testing {
namespace {

using namespace Voip;
using namespace Voip::Implementations;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// All calls of a test share this one microphone and its 400 Hz tone, so an end that hears 400 is
// hearing what the other end sent.
class VoipConnectionTest : public WorldTest {
protected:
    VoipConnectionTest() { voices.microphones.SetSignal(0, Tone(400)); }

    Voices voices{world};
    VoipMicrophoneInput& microphone = AddMicrophone(world);
};

// The arguments are JSON inside a JSON string, which is why their quotes are escaped. The type
// goes out as a number, 0 for a session description and 1 for an ICE candidate, so reordering the
// enumeration would change the wire format.
TEST(SignallingMessageTest, HasItsFormOnTheWire) {
    EXPECT_EQ(ToJson(SignallingMessage::FromSessionDescription({"offer", "v=0"})),
              R"({"type":0,"args":"{\"type\":\"offer\",\"sdp\":\"v=0\"}"})");
    EXPECT_EQ(
        ToJson(SignallingMessage::FromIceCandidate({"c", "m", 2, "u"})),
        R"({"type":1,"args":"{\"candidate\":\"c\",\"sdpMid\":\"m\",\"sdpMLineIndex\":2,\"usernameFragment\":\"u\"}"})");
    EXPECT_EQ(ToJson(VoipPeerConnectionManager::Message{"RequestPeerConnection", {1, 2}, "me"}),
              R"({"type":"RequestPeerConnection","objectid":{"a":1,"b":2},"uuid":"me"})");
}

TEST_F(VoipConnectionTest, ACallReportsItsStatesAndTellsItsChatterFromItsNews) {
    DirectCall call(microphone, /*polite=*/false);
    std::vector<PeerConnectionState> states;
    // Added before any message is carried, so that the change to `connecting` is not missed.
    call.connection->OnPeerConnectionStateChanged.AddListener([&](auto state) { states.push_back(state); });
    RtcParty party(world.Use<RtcStack>());
    ASSERT_TRUE(StepUntil([&] {
        call.SignalWith(party);
        return log.Count("RTCP Receive for audio from 127.0.0.1:") > 0 && log.Count("RTCP Send for audio\n") > 0;
    }));
    EXPECT_THAT(states, ElementsAre(PeerConnectionState::connecting, PeerConnectionState::connected));
    EXPECT_EQ(call.connection->GetIceConnectionState(), IceConnectionState::connected);
    EXPECT_EQ(log.Count("STUN BindingRequest received from 127.0.0.1:"), 1);

    // What is left of the log once its chatter is gone is the news of the call.
    auto news = log.Take(Log::Level::Information);
    std::erase_if(news, IsLogChatter);
    // The order is left open, but an extra, missing or repeated line fails the test.
    EXPECT_THAT(news, UnorderedElementsAre("Got remote SDP, type answer", "ICE connection state change to checking.",
                                           "Peer connection state change to connecting.",
                                           "ICE connection state change to connected.",
                                           "Peer connection state change to connected."));

    // Hung up, the call is closed at the other end too.
    call.connection->Object().Destroy();
    // The other end learns of the hang-up only as further frames run.
    EXPECT_TRUE(StepUntil([&] { return party.Is(RtcConnectionState::Closed); }));
}

TEST_F(VoipConnectionTest, MessagesThatComeDuringSetUpWaitAndABadOneCostsOnlyItself) {
    DirectCall offerer(microphone, /*polite=*/false);
    std::vector<SignallingMessage> early;
    // Keeps the first batch that is not empty. These messages are now out of the offerer's hands,
    // so the test delivers them itself below.
    ASSERT_TRUE(StepUntil([&] { return !(early = offerer.Take()).empty(); }));

    DirectCall answerer(microphone, /*polite=*/true);
    answerer.Deliver(SignallingMessage::FromIceCandidate({"nonsense"}));
    answerer.Deliver({SignallingMessage::Type::SessionDescription, "not JSON"});
    // The arguments come from a real message, so the unknown type is the only thing wrong with it.
    answerer.Deliver({SignallingMessage::Type{7}, early[0].args});
    answerer.Deliver(SignallingMessage::FromSessionDescription({"rollback", ""}));
    for (const auto& message : early) answerer.Deliver(message);
    // No frames are stepped between making the answerer and this check, so what was delivered is
    // still waiting and has brought no reply.
    EXPECT_THAT(answerer.Take(), IsEmpty());

    ASSERT_TRUE(StepUntil([&] {
        offerer.SignalWith(answerer);
        return Hears(*offerer.connection->AudioSink(), 400) && Hears(*answerer.connection->AudioSink(), 400);
    }));
    // Of the bad messages only the unreadable candidate leaves a warning; the text that is not
    // JSON and the unknown type leave none. The counts below show that the rollback and the real
    // offer each got through once.
    EXPECT_THAT(log.Take(Log::Level::Warning), ElementsAre(HasSubstr("nonsense")));
    EXPECT_EQ(log.Count("Got remote SDP, type rollback"), 1);
    EXPECT_EQ(log.Count("Got remote SDP, type offer"), 1);
}

TEST_F(VoipConnectionTest, ADescriptionThatDoesNotFitOrIsRefusedIsPassedOverAndTheRightOneIsAnswered) {
    DirectCall answerer(microphone, /*polite=*/true);
    // An answer does not fit here, since this end has made no offer. The offer after it does fit,
    // but its text is malformed and it is refused when it is applied.
    answerer.Deliver(SignallingMessage::FromSessionDescription({"answer", "v=0"}));
    answerer.Deliver(SignallingMessage::FromSessionDescription({"offer", "v=0\nm=audio"}));
    ASSERT_TRUE(StepUntil([&] { return log.Count("Failed to set remote description, Malformed.") == 1; }));
    EXPECT_EQ(log.Count("Ignoring a remote answer that does not fit the call"), 1);
    EXPECT_THAT(answerer.Take(), IsEmpty());

    // Made only after both bad descriptions have been dealt with, so connecting proves that the
    // same answerer can still take a proper offer.
    DirectCall offerer(microphone, /*polite=*/false);
    EXPECT_TRUE(StepUntil([&] {
        offerer.SignalWith(answerer);
        return offerer.connection->GetPeerConnectionState() == PeerConnectionState::connected &&
               answerer.connection->GetPeerConnectionState() == PeerConnectionState::connected;
    }));
}

TEST_F(VoipConnectionTest, ACallMayBeDestroyedAtAnyPointOfItsSetUp) {
    // Each round ends the call one frame later than the round before, so that destruction falls on
    // many different stages of the set-up.
    for (int frames = 0; frames < 60; ++frames) {
        DirectCall offerer(microphone, /*polite=*/false);
        DirectCall answerer(microphone, /*polite=*/true);
        int left = frames;
        // With frames = 3, `left` goes 2, 1, 0 and the third check ends the wait. Zero has to skip
        // the wait, because the first decrement would give -1 and the count would never meet 0.
        ASSERT_TRUE(left == 0 || StepUntil([&] {
                        offerer.SignalWith(answerer);
                        return --left == 0;
                    }));
        offerer.connection->Object().Destroy();
        answerer.connection->Object().Destroy();
    }

    DirectCall call(microphone, /*polite=*/false);
    // Destroys the connection at once, from inside the event that it is raising, which is the
    // hardest moment for it to go.
    call.connection->OnIceConnectionStateChanged.AddListener([&](auto) { call.connection->Object().DestroyNow(); });
    RtcParty party(world.Use<RtcStack>());
    EXPECT_TRUE(StepUntil([&] {
        // `call.connection` turns false once its object is destroyed, and from then on there is
        // nothing to signal with.
        if (call.connection) call.SignalWith(party);
        return !call.connection;
    }));
    Step(10);  // The microphone goes on without them.
}

TEST_F(VoipConnectionTest, TheAdapterLearnsWhereTheVoiceIsFromTheListeningPoint) {
    // Records the poses it is given and ignores everything else.
    struct Adapter final : IPeerConnectionImpl {
        void Setup(VoipPeerConnection&, bool, std::span<const IceServerDetails>) override {}
        void ProcessSignallingMessage(const SignallingMessage&) override {}
        void SetRemotePeerRelativePosition(const Vector3& position, const Quaternion& rotation) override {
            poses.emplace_back(position, rotation);
        }
        AudioStats GetStats() const override { return {}; }
        void Dispose() override {}
        std::vector<std::pair<Vector3, Quaternion>> poses;
    };
    // Has no listening point until the test sets `point`.
    struct Ears final : Component, IVoipListener {
        const Transform* ListeningPoint() const override { return point; }
        const Transform* point = nullptr;
    };
    auto adapter = std::make_unique<Adapter>();
    // Taken before the adapter is moved into Setup. The move hands over the pointer and not the
    // object, so the reference holds for as long as the connection keeps the adapter.
    const auto& poses = adapter->poses;
    SceneObject& peer = microphone.Object();
    auto& connection = peer.Add<VoipPeerConnection>();
    const auto place = [&] { connection.SetRemotePeerPosition({5, 0, 0}, Euler(0, 90, 0) * Euler(30, 0, 0)); };

    // Before its set-up, with no ears, and with ears that have no listening point, it tells the adapter nothing.
    const Messaging::NetworkId callId(1, 2);
    place();
    connection.Setup(callId, "them", true, {}, microphone, peer.Add<VoipAudioSourceOutput>(), std::move(adapter));
    place();
    auto& ears = peer.AddChild("Ears").Add<Ears>();
    place();
    EXPECT_THAT(poses, IsEmpty());

    // From a listening point that is moved, turned and scaled, the voice is where it stands to that point.
    Transform& point = ears.GetTransform();
    point.SetPosition({1, 0, 0});
    point.SetRotation(Euler(0, 90, 0));
    point.SetLocalScale(Vector3(2));
    ears.point = &point;
    place();
    // The voice at x = 5 is 4 away from the point at x = 1. Undoing the point's quarter turn
    // brings that offset from x to z, and its scale of 2 halves it, giving (0, 0, 2). The same
    // quarter turn drops out of the rotation and leaves the tilt of 30 degrees, which scale does
    // not affect.
    EXPECT_THAT(poses, ElementsAre(testing::Pair(IsNear({0, 0, 2}), IsTurnedLike(Euler(30, 0, 0), 0.1F))));
}

// The parameter is true when the browser makes the offer and false when it answers.
class BrowserCallTest : public VoipConnectionTest, public testing::WithParamInterface<bool> {};

TEST_P(BrowserCallTest, EachHearsTheToneOfTheOther) {
    const bool browserOffers = GetParam();
    Browser browser(browserOffers, 700);
    // As in the tests above, the end that answers is the polite one.
    DirectCall call(microphone, /*polite=*/browserOffers);
    EXPECT_TRUE(StepUntil([&] {
        call.SignalWith(browser);
        // The two tones differ, so neither end can pass by hearing its own.
        return browser.Hears(400) && Hears(*call.connection->AudioSink(), 700) && log.Count("RTCP Receive") > 0;
    }));
}

INSTANTIATE_TEST_SUITE_P(Chromium, BrowserCallTest, testing::Bool(),
                         [](const auto& offers) { return offers.param ? "Offering" : "Answering"; });

}  // namespace
}  // namespace Vorn::Testing
