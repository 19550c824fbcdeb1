/*
 * Gives each voice manager a scripted microphone and lets a test check which tones reach whom. A
 * manager's index in the owners list is the number of its microphone, so the list's order has to
 * match the order in which microphones are handed out. Listening checks look at the samples that a
 * connection is about to play.
 */
#include "support/voip/voices.h"

#include "vorn/engine/webrtc/rtc_stack.h"

namespace Vorn::Testing {

using namespace Voip;

Voices::Voices(World& world, const RtcOptions& options)
    : microphones(world.AddService<ScriptedCapture>()), speaker(world.AddService<ScriptedOutput>()) {
    world.AddService<RtcStack>(options);
}

// The builder keeps a pointer to this object, which must therefore still exist when the peer is
// built. It copies the signal, so it can be used for several peers.
Builder Voices::Speaking(Signal signal) {
    return
        [this, signal](SceneObject& peer) { Assign(peer.AddChild("Voice").Add<VoipPeerConnectionManager>(), signal); };
}

void Voices::Say(const Component& member, Signal signal) {
    Assign(*Ref(VoipPeerConnectionManager::Find(member)), std::move(signal));
}

void Voices::ListenAs(const Component& member) {
    const Ref listener = VoipPeerConnectionManager::Find(member);
    for (const auto& owner : owners) {
        if (!owner) continue;
        for (auto* source : owner->Object().FindAllInSubtree<AudioSource>()) source->volume = owner == listener ? 1 : 0;
    }
    speaker.Take();
}

// Looks for the manager's own slot, then for one whose manager has gone, and only then adds one.
// With slots A, empty, C, a new manager takes microphone 1, and the one after it microphone 3.
void Voices::Assign(VoipPeerConnectionManager& manager, Signal signal) {
    auto slot = std::ranges::find(owners, Ref(manager));
    if (slot == owners.end()) slot = std::ranges::find(owners, Ref<VoipPeerConnectionManager>());
    if (slot == owners.end()) slot = owners.emplace(owners.end());
    *slot = manager;
    microphones.SetSignal(static_cast<int>(slot - owners.begin()), std::move(signal));
}

VoipPeerConnection* ConnectionOf(const Rooms::RoomClient& listener, const Rooms::RoomClient& speaker) {
    return VoipPeerConnectionManager::GetPeerConnection(listener, speaker.Me().UUID());
}

// Reads ahead from the play position by a quarter of the latency: with 8000 samples of latency,
// the next 2000 are examined.
bool Hears(const VoipAudioSourceOutput& playback, double hertz) {
    const AudioSource& source = playback.PlaybackSource();
    std::vector<float> upcoming(playback.LatencySamples / 4);
    source.clip->Read(source.PlayPosition(), upcoming);
    return ToneLevel(upcoming, hertz, playback.SampleRate) > 0.25F;
}

// Without a connection the answer is false, so this can be polled while the peers are still
// connecting.
bool Hears(const Rooms::RoomClient& listener, const Rooms::RoomClient& speaker, double hertz) {
    const auto* connection = ConnectionOf(listener, speaker);
    return connection && Hears(*connection->AudioSink(), hertz);
}

}  // namespace Vorn::Testing
