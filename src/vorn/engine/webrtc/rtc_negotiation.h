#pragma once

#include "vorn/engine/webrtc/rtc_types.h"

namespace Vorn::Engine {

/// What this side tells the other of itself.
struct RtcIdentity {
    IceCredentials ice;
    DtlsFingerprint fingerprint;
    std::uint32_t ssrc = 0;
    std::string canonicalName;

    /// With fresh random names and secrets.
    static RtcIdentity New(DtlsFingerprint fingerprint);
};

/// What follows from a remote description for the audio.
struct RtcAgreement {
    SdpMedia remote;
    std::vector<RtpAudioFormat> formats;  ///< Never empty; under the other side's payload types.
    bool beginsHandshake = false;
};

/// One side of the offer and answer exchange (RFC 8829) for one audio track. It touches no network.
class RtcNegotiation {
public:
    explicit RtcNegotiation(RtcIdentity identity) : identity(std::move(identity)) {}

    std::vector<RtpAudioFormat> formats;  ///< Those of the local track.

    RtcDescription CreateOffer() const;

    /// Declines every section but the audio. Throws `std::logic_error` unless an offer is waiting for it.
    RtcDescription CreateAnswer() const;

    /// Throws `std::logic_error` when it is not the turn of such a description.
    void SetLocal(RtcDescription::Type type);

    /// A description that is refused changes nothing.
    RtcVerdict SetRemote(const RtcDescription& description);

    const RtcIdentity& Identity() const { return identity; }
    const std::optional<RtcAgreement>& Agreement() const { return agreement; }

    /// What every local candidate is signalled with.
    RtcCandidate CandidateLabels() const;
    bool RemoteIsIceLite() const { return remote.iceLite; }

private:
    enum class State { Stable, HaveLocalOffer, HaveRemoteOffer };

    SdpMedia LocalAudio(const std::vector<RtpAudioFormat>& offered) const;
    RtcVerdict Judge(const SdpMedia& audio) const;

    RtcIdentity identity;
    State state = State::Stable;
    Sdp remote;
    std::size_t audioIndex = 0;
    std::optional<RtcAgreement> agreement;
};

}  // namespace Vorn::Engine
