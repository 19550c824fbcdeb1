/*
 * Turns text into socket addresses and back through the system's resolver. `Resolve` and
 * `ParseIPv4` differ only in the hints they give `LookUp`, which checks the port before it asks.
 * `size` travels with `storage`: a lookup sets it to the length of the address found, and the
 * calls that read the address pass it on.
 */
#include "vorn/networking/transports/ip_endpoint.h"

#include <cstring>

#include <fmt/core.h>
#include <netdb.h>

#include "vorn/engine/core/data/c_handle.h"
#include "vorn/engine/core/data/parse_integer.h"
#include "vorn/engine/core/data/text.h"

namespace Vorn::Networking {
namespace {

IpEndpoint LookUp(const std::string& host, std::string_view port, const addrinfo& hints) {
    const std::string service = std::to_string(IpEndpoint::ParsePort(port));
    addrinfo* list = nullptr;
    if (const int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &list)) {
        throw std::invalid_argument(fmt::format("Cannot resolve the address \"{}\": {}.", host, gai_strerror(error)));
    }
    // After a success the list has at least one entry. The first is copied out, and this handle
    // frees the whole list on return.
    const CHandle<addrinfo, freeaddrinfo> first(list);
    IpEndpoint endpoint{.size = first->ai_addrlen};
    std::memcpy(&endpoint.storage, first->ai_addr, first->ai_addrlen);
    return endpoint;
}

}  // namespace

IpEndpoint IpEndpoint::Resolve(const std::string& host, std::string_view port) {
    return LookUp(host, port, {.ai_flags = AI_NUMERICSERV, .ai_socktype = SOCK_STREAM});
}

IpEndpoint IpEndpoint::ParseIPv4(const std::string& address, std::string_view port) {
    // AI_NUMERICHOST rules out a name lookup, so this does not wait for the network.
    return LookUp(address, port, {.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV, .ai_family = AF_INET});
}

std::pair<std::string, std::string> IpEndpoint::SplitHostAndPort(std::string_view address) {
    // The last colon splits, since an IPv6 host has colons of its own: "[::1]:80" gives "::1" and
    // "80". "host" has no colon and ":80" has no host, so both throw.
    const auto colon = address.rfind(':');
    std::string_view host = address.substr(0, colon);
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    if (colon == std::string_view::npos || host.empty()) {
        throw std::invalid_argument(fmt::format("\"{}\" is not of the form HOST:PORT.", address));
    }
    return {std::string(host), std::to_string(ParsePort(address.substr(colon + 1)))};
}

std::uint16_t IpEndpoint::ParsePort(std::string_view text) {
    // Asked for as 16 bits, so the result is at most 65535.
    const auto port = ParseInteger<std::uint16_t>(Trim(text));
    if (!port) throw std::invalid_argument(fmt::format("\"{}\" is not a port number.", text));
    return *port;
}

std::string IpEndpoint::Address() const {
    char text[NI_MAXHOST] = "";
    getnameinfo(Raw(), size, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
    return text;
}

std::uint16_t IpEndpoint::Port() const {
    // Should `getnameinfo` fail and write nothing, the port reads as 0.
    char text[NI_MAXSERV] = "0";
    getnameinfo(Raw(), size, nullptr, 0, text, sizeof text, NI_NUMERICSERV);
    return ParsePort(text);
}

std::string IpEndpoint::ToString() const {
    return fmt::format(fmt::runtime(storage.ss_family == AF_INET6 ? "[{}]:{}" : "{}:{}"), Address(), Port());
}

}  // namespace Vorn::Networking
