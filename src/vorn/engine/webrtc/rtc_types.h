#pragma once

#include <functional>
#include <optional>
#include <string>

#include <boost/describe/enum.hpp>

#include "vorn/engine/webrtc/formats/rtcp.h"
#include "vorn/engine/webrtc/formats/rtp.h"
#include "vorn/engine/webrtc/formats/sdp.h"

namespace Vorn::Engine {

/// How far the search for a path to the other side has come. A late candidate can still mend `Failed`.
enum class RtcIceState { Closed, Failed, Disconnected, New, Checking, Connected };
BOOST_DESCRIBE_ENUM(RtcIceState, Closed, Failed, Disconnected, New, Checking, Connected)

/// The path and its encryption together. Audio flows while it is `Connected`.
enum class RtcConnectionState { Closed, Failed, Disconnected, New, Connecting, Connected };
BOOST_DESCRIBE_ENUM(RtcConnectionState, Closed, Failed, Disconnected, New, Connecting, Connected)

/// Whether a remote description was taken, or why not.
enum class RtcVerdict {
    Ok,
    WrongState,  ///< An answer to no offer, an offer that crosses ours, or a connection that is closed.
    Malformed,
    NoSecureAudio,
    NoCommonFormat,
    NoIceCredentials,
    NoFingerprint,
    NoRtcpMux,
    TransportChanged  ///< A later description names other credentials or another certificate than the first.
};
BOOST_DESCRIBE_ENUM(RtcVerdict, Ok, WrongState, Malformed, NoSecureAudio, NoCommonFormat, NoIceCredentials,
                    NoFingerprint, NoRtcpMux, TransportChanged)

struct RtcDescription {
    enum class Type { Offer, Answer };

    Type type = Type::Offer;
    std::string sdp;
};

/// A candidate as it is signalled.
struct RtcCandidate {
    std::string text;  ///< See `ParseIceCandidate` and `WriteIceCandidate`.
    std::string sdpMid;
    std::uint16_t sdpMLineIndex = 0;
    std::string usernameFragment;
};

/// A STUN or TURN server. Only TURN needs the credentials.
struct RtcIceServer {
    std::string uri;
    std::string username;
    std::string password;
};

/// What the host program decides for all its connections.
struct RtcOptions {
    std::string localAddress;  ///< The one IP address to gather candidates on; when empty, those of all interfaces.
    bool relayOnly = false;    ///< Reach others only through a TURN server.
};

/// What a connection reports. Each is optional, and is called on the stack's thread, which it must not hold up.
/// `remote` is an address and a port. Views last for the call only.
struct RtcEvents {
    /// The formats that both sides have; the first is the one in use.
    std::function<void(const std::vector<RtpAudioFormat>&)> formatsNegotiated;
    std::function<void(RtcConnectionState)> connectionStateChanged;
    std::function<void(RtcIceState)> iceStateChanged;
    /// A local candidate, or nothing when there will be no more.
    std::function<void(const std::optional<RtcCandidate>&)> candidateGathered;
    std::function<void(std::string_view remote, const RtpPacket&)> rtpReceived;
    std::function<void(std::string_view remote, const RtcpReport&)> reportReceived;
    std::function<void(const RtcpReport&)> reportSent;
    /// Only for the other side's first binding request, once the path is chosen.
    std::function<void(std::string_view type, std::string_view remote, bool relayed)> stunReceived;
};

}  // namespace Vorn::Engine
