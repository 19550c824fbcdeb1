/*
 * Wraps the two kinds of signalling record as JSON beside a type tag, and unwraps them again
 * through one shared template.
 */
#include "vorn/voip/signalling/signalling_message.h"

#include "vorn/engine/core/data/json.h"

namespace Vorn::Voip::Implementations {
namespace {

template <class Args>
std::optional<Args> Parse(const SignallingMessage& message, SignallingMessage::Type expected) {
    // The tag is checked before the JSON is read, so a caller can try both parsers in turn and use
    // the one that yields a value.
    if (message.type != expected) return std::nullopt;
    try {
        return FromJson<Args>(message.args);
    } catch (const JsonError&) {
        // Malformed arguments give the same empty result as another type.
        return std::nullopt;
    }
}

}  // namespace

SignallingMessage SignallingMessage::FromSessionDescription(const SessionDescriptionArgs& description) {
    return {Type::SessionDescription, ToJson(description)};
}

SignallingMessage SignallingMessage::FromIceCandidate(const IceCandidateArgs& candidate) {
    return {Type::IceCandidate, ToJson(candidate)};
}

std::optional<SessionDescriptionArgs> SignallingMessage::ParseSessionDescription() const {
    return Parse<SessionDescriptionArgs>(*this, Type::SessionDescription);
}

std::optional<IceCandidateArgs> SignallingMessage::ParseIceCandidate() const {
    return Parse<IceCandidateArgs>(*this, Type::IceCandidate);
}

}  // namespace Vorn::Voip::Implementations
