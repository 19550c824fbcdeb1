#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// Where a STUN or TURN server is (RFC 7064, RFC 7065).
struct IceServerUri {
    enum class Service { Stun, Turn };
    enum class Transport { Udp, Tcp };

    Service service = Service::Stun;
    std::string host;  ///< An IPv6 address has no brackets here.
    std::uint16_t port = 3478;
    Transport transport = Transport::Udp;

    bool operator==(const IceServerUri&) const = default;
};

/// What was read of a server's URI: where the server is, or what is wrong with the text.
struct IceServerUriReading {
    std::optional<IceServerUri> uri;
    std::string_view problem;  ///< When there is no `uri`, a clause without a full stop ("its port is …").
};

/// Reads "stun:host[:port]" and "turn:host[:port][?transport=udp|tcp]". The forms over TLS are not among them.
IceServerUriReading ReadIceServerUri(std::string_view text);

/// `ReadIceServerUri` without the reason.
inline std::optional<IceServerUri> ParseIceServerUri(std::string_view text) {
    return ReadIceServerUri(text).uri;
}

/// What of a server's URI may be logged. Some write credentials into it, in front of the host or in the query, so
/// both are left out.
std::string_view IceServerUriForLog(std::string_view text);

}  // namespace Vorn::Engine
