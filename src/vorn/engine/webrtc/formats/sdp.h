#pragma once

#include <optional>
#include <string>

#include "vorn/engine/core/data/bytes.h"
#include "vorn/engine/webrtc/formats/ice_candidate.h"

namespace Vorn::Engine {

/// An audio encoding, and the payload type that stands for it in packets.
struct RtpAudioFormat {
    std::uint8_t payloadType = 0;
    std::string name;
    std::uint32_t clockRate = 0;  ///< Of the RTP timestamps, which need not be the rate of the samples.
    std::uint32_t channels = 1;

    bool operator==(const RtpAudioFormat&) const = default;
};

struct IceCredentials {
    std::string usernameFragment;
    std::string password;

    bool operator==(const IceCredentials&) const = default;
};

/// The digest of a certificate (RFC 8122).
struct DtlsFingerprint {
    std::string algorithm;  ///< "sha-256", "sha-384" or "sha-512".
    Bytes digest;

    bool operator==(const DtlsFingerprint&) const = default;
};

/// One "m=" section, with what it inherits from the session.
struct SdpMedia {
    /// Who begins the DTLS handshake: the active side.
    enum class Setup { Active, Passive, Either };

    std::string kind;
    std::uint16_t port = 0;  ///< Zero in a section that is declined.
    std::string protocol;
    std::vector<std::string> formats;  ///< In order of preference; for RTP, payload types.
    std::vector<RtpAudioFormat> rtpMaps;
    std::string mid;
    bool sends = true;
    bool receives = true;
    bool rtcpMux = false;
    IceCredentials ice;
    std::vector<IceCandidate> candidates;
    std::optional<DtlsFingerprint> fingerprint;
    Setup setup = Setup::Active;
    std::optional<std::uint32_t> ssrc;
    std::string canonicalName;

    bool operator==(const SdpMedia&) const = default;
};

/// As much of a session description (RFC 8866) as a call with audio needs.
struct Sdp {
    std::uint64_t sessionId = 0;
    std::vector<std::string> bundle;  ///< The mids of the sections that share one transport.
    bool iceLite = false;
    std::vector<SdpMedia> media;

    bool operator==(const Sdp&) const = default;
};

/// Nothing when a line is malformed. Attributes that `Sdp` has no place for are passed over, and so are fingerprints
/// made with other algorithms and candidates that cannot be read.
std::optional<Sdp> ParseSdp(std::string_view text);

std::string WriteSdp(const Sdp& sdp);

}  // namespace Vorn::Engine
