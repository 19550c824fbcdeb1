/*
 * Connects a single voice connection to a far side of the test's choice: another such call, a
 * native WebRTC party or a browser. Whatever the connection signals is collected in a list, and
 * each signalling method empties that list, converts the messages to the other side's form and
 * delivers what comes back. One exchange is seldom the last, since candidates may turn up later,
 * so tests repeat the call while they run frames.
 */
#include "support/voip/direct_call.h"

#include "vorn/voip/webrtc/web_rtc_peer_connection_impl.h"

namespace Vorn::Testing {

using namespace Voip;

DirectCall::DirectCall(VoipMicrophoneInput& microphone, bool polite) {
    auto adapter = std::make_unique<WebRtc::WebRtcPeerConnectionImpl>();
    // Attached before the adapter is handed over, so that nothing signalled from the setup on is
    // missed. The listener shares ownership of the list instead of holding this object, and so
    // stays valid if the connection outlives it.
    adapter->signallingMessageEmitted.AddListener(
        [list = emitted](const Message& message) { list->push_back(message); });
    SceneObject& object = microphone.Object().AddChild("Call");
    connection = object.Add<VoipPeerConnection>();
    connection->Setup(Messaging::NetworkId::Unique(), "far side", polite, {}, microphone,
                      object.Add<VoipAudioSourceOutput>(), std::move(adapter));
}

void DirectCall::Deliver(const Message& message) {
    connection->ProcessMessage(Messaging::ReferenceCountedSceneGraphMessage::Rent(ToJson(message)));
}

// What the other side emits while it is being delivered to is already in its list for the second
// loop. What this side emits in that loop waits for the next call.
void DirectCall::SignalWith(DirectCall& other) {
    for (const Message& message : Take()) other.Deliver(message);
    for (const Message& message : other.Take()) Deliver(message);
}

void DirectCall::SignalWith(RtcParty& party) {
    for (const Message& message : Take()) {
        // A description is taken to be an offer and is answered on the spot. Anything else must be
        // a candidate, or reading its value throws.
        if (const auto offer = message.ParseSessionDescription()) {
            Deliver(Message::FromSessionDescription({"answer", party.Answer({.sdp = offer->sdp}).sdp}));
        } else {
            party->AddIceCandidate({message.ParseIceCandidate().value().candidate});
        }
    }
    for (const auto& candidate : party.TakeCandidates()) Deliver(Message::FromIceCandidate({candidate.text}));
}

void DirectCall::SignalWith(Browser& browser) {
    for (const Message& message : Take()) {
        if (const auto description = message.ParseSessionDescription()) {
            browser.Send({description->type, description->sdp});
        } else {
            browser.Send({"candidate", message.ParseIceCandidate().value().candidate});
        }
    }
    for (const auto& [kind, text] : browser.Receive()) {
        Deliver(Message::FromSessionDescription({kind, text}));
    }
}

// The router is added first, since connections built beside the microphone need one.
VoipMicrophoneInput& AddMicrophone(World& world) {
    SceneObject& peer = world.ActiveScene().AddObject("Caller").AddChild("Peer");
    peer.Add<Messaging::NetworkScene>();
    auto& microphone = peer.Add<VoipMicrophoneInput>();
    microphone.StartAudio();
    return microphone;
}

}  // namespace Vorn::Testing
