#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// An address at which a peer may be reachable (RFC 8839).
struct IceCandidate {
    enum class Type { Host, ServerReflexive, PeerReflexive, Relayed };

    std::string foundation;
    std::uint16_t component = 1;
    std::string transport = "udp";  ///< In lower case.
    std::uint32_t priority = 0;
    std::string address;  ///< An IP address, or a name that hides one.
    std::uint16_t port = 0;
    Type type = Type::Host;
    std::string relatedAddress;  ///< Empty when there is none.
    std::uint16_t relatedPort = 0;

    bool operator==(const IceCandidate&) const = default;
};

/// Reads the value of a candidate attribute, with or without "candidate:" in front. Extensions are passed over.
std::optional<IceCandidate> ParseIceCandidate(std::string_view text);

/// Without "candidate:" in front.
std::string WriteIceCandidate(const IceCandidate& candidate);

}  // namespace Vorn::Engine
