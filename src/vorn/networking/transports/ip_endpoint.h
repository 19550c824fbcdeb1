#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <sys/socket.h>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Networking {

/// An IPv4 or IPv6 address with a port.
struct IpEndpoint {
    sockaddr_storage storage{};
    socklen_t size = sizeof storage;

    /// The first address that `host` resolves to, which may take a while. Throws if there is none, or if `port` is not
    /// a decimal port number.
    static IpEndpoint Resolve(const std::string& host, std::string_view port);

    /// As `Resolve`, for a literal IPv4 address only.
    static IpEndpoint ParseIPv4(const std::string& address, std::string_view port);

    /// Takes "host:port" or "[host]:port" apart. Throws if either is missing, or the port is not a number.
    static std::pair<std::string, std::string> SplitHostAndPort(std::string_view address);

    /// Throws unless `text` is a decimal port number.
    static std::uint16_t ParsePort(std::string_view text);

    std::string Address() const;
    std::uint16_t Port() const;

    /// "127.0.0.1:80" or "[::1]:80".
    std::string ToString() const;

    sockaddr* Raw() { return reinterpret_cast<sockaddr*>(&storage); }
    const sockaddr* Raw() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

}  // namespace Vorn::Networking
