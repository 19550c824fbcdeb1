#pragma once

#include "vorn/engine/core/math/math.h"
#include "vorn/engine/core/scene/concurrent_event.h"
#include "vorn/voip/audio/pcm.h"
#include "vorn/voip/signalling/signalling_message.h"

namespace Vorn::Voip {

class VoipPeerConnection;

/// How far the search for a path to the peer has come.
enum class IceConnectionState : std::int32_t { closed, failed, disconnected, new_, checking, connected };

/// The path and its encryption together. Voices flow while it is `connected`.
enum class PeerConnectionState : std::int32_t { closed, failed, disconnected, new_, connecting, connected };

namespace Implementations {

/// A STUN or TURN server. The credentials are used only when both are given.
struct IceServerDetails {
    std::string uri;
    std::string username;
    std::string password;
};
BOOST_DESCRIBE_STRUCT(IceServerDetails, (), (uri, username, password))

/// What carries the audio of a `VoipPeerConnection`. It is called, and raises its events, on the main thread.
class IPeerConnectionImpl {
public:
    /// A message that must reach the other side's `ProcessSignallingMessage`.
    ConcurrentEvent<const SignallingMessage&> signallingMessageEmitted;
    ConcurrentEvent<IceConnectionState> iceConnectionStateChanged;
    ConcurrentEvent<PeerConnectionState> peerConnectionStateChanged;

    virtual ~IPeerConnectionImpl() = default;

    /// Starts to connect the context's microphone and playback. The side that is not polite makes the offer.
    virtual void Setup(VoipPeerConnection& context, bool polite, std::span<const IceServerDetails> iceServers) = 0;

    virtual void ProcessSignallingMessage(const SignallingMessage& message) = 0;

    /// The pose of the remote voice, as seen from the local listener.
    virtual void SetRemotePeerRelativePosition(const Vector3& position, const Quaternion& rotation) = 0;

    virtual AudioStats GetStats() const = 0;

    /// Closes the connection without waiting. Afterwards no event is raised and messages are dropped.
    virtual void Dispose() = 0;
};

}  // namespace Implementations
}  // namespace Vorn::Voip
