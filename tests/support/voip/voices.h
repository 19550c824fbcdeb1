#pragma once

#include "support/audio/scripted_audio.h"
#include "support/webrtc/loopback_only.h"
#include "vorn/voip/voip_peer_connection_manager.h"

namespace Vorn::Testing {

/// What the peers of one world need in order to talk: a microphone each, one speaker, and WebRTC that stays on
/// loopback. Every test with a voice manager makes one of these first:
///
///     Voices voices{world};
///     RoomClient& ann = AddPeer("Ann", voices.Speaking(Tone(400)));
///     RoomClient& bob = AddPeer("Bob", voices.Speaking(Tone(700)));
///     Gather({&ann, &bob});
///     ASSERT_TRUE(StepUntil([&] { return Hears(ann, bob, 700); }));
class Voices {
public:
    explicit Voices(World& world, const RtcOptions& options = LoopbackOnly());

    /// Adds a voice manager below a peer's object, with `signal` at its microphone.
    Builder Speaking(Signal signal);

    /// Sets or changes what the peer of `member` says. Microphones are handed out in order, so managers that were built
    /// in another way must first be named here in the order of their creation.
    void Say(const Component& member, Signal signal);

    /// Turns off the volume of all other peers' playback, so that `speaker` plays what the peer of `member` hears.
    void ListenAs(const Component& member);

    ScriptedCapture& microphones;
    ScriptedOutput& speaker;

private:
    void Assign(Voip::VoipPeerConnectionManager& manager, Signal signal);

    std::vector<Ref<Voip::VoipPeerConnectionManager>> owners;  ///< By microphone.
};

/// The connection of `listener` with `speaker`, or null.
Voip::VoipPeerConnection* ConnectionOf(const Rooms::RoomClient& listener, const Rooms::RoomClient& speaker);

/// Whether the playback is about to play that tone, at more than half the strength that `Tone` gives by default.
bool Hears(const Voip::VoipAudioSourceOutput& playback, double hertz);
bool Hears(const Rooms::RoomClient& listener, const Rooms::RoomClient& speaker, double hertz);

}  // namespace Vorn::Testing
