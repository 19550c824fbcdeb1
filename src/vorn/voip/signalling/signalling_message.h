#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

namespace Vorn::Voip::Implementations {

struct SessionDescriptionArgs {
    static constexpr const char* TYPE_ANSWER = "answer";
    static constexpr const char* TYPE_OFFER = "offer";
    static constexpr const char* TYPE_PRANSWER = "pranswer";
    static constexpr const char* TYPE_ROLLBACK = "rollback";

    std::string type;
    std::string sdp;
};
BOOST_DESCRIBE_STRUCT(SessionDescriptionArgs, (), (type, sdp))

struct IceCandidateArgs {
    std::string candidate;  ///< The value of the SDP attribute, without "candidate:" in front.
    std::string sdpMid;
    std::uint16_t sdpMLineIndex = 0;
    std::string usernameFragment;
};
BOOST_DESCRIBE_STRUCT(IceCandidateArgs, (), (candidate, sdpMid, sdpMLineIndex, usernameFragment))

/// What the two sides of a voice connection tell each other, through the routers, in order to meet.
struct SignallingMessage {
    enum class Type : std::int32_t { SessionDescription = 0, IceCandidate = 1 };

    Type type = Type::SessionDescription;
    std::string args;  ///< The JSON of the record that `type` names.

    static SignallingMessage FromSessionDescription(const SessionDescriptionArgs& description);
    static SignallingMessage FromIceCandidate(const IceCandidateArgs& candidate);

    // Nothing for a message of another type, or whose arguments cannot be read.
    std::optional<SessionDescriptionArgs> ParseSessionDescription() const;
    std::optional<IceCandidateArgs> ParseIceCandidate() const;
};
BOOST_DESCRIBE_STRUCT(SignallingMessage, (), (type, args))

}  // namespace Vorn::Voip::Implementations
