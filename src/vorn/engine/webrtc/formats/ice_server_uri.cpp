/*
 * Reads the URI of a STUN or TURN server into its parts, or says what is wrong with it.
 * ReadIceServerUri strips the scheme, passes what stands before the query to ReadHostAndPort, and
 * then checks the query against the service. Each problem is a string literal, so the view
 * returned stays valid.
 */
#include "vorn/engine/webrtc/formats/ice_server_uri.h"

#include "vorn/engine/core/data/parse_integer.h"
#include "vorn/engine/core/data/text.h"
#include "vorn/engine/webrtc/formats/fields.h"

namespace Vorn::Engine {
namespace {

using namespace Fields;

/// Empty when the host and port are sound, else what is wrong with them.
std::string_view ReadHostAndPort(std::string_view text, IceServerUri& uri) {
    if (text.find('@') != std::string_view::npos) return "it holds credentials in front of its host";
    const bool bracketed = Skip(text, "[");
    // "name:99" leaves ":99" in the text. An IPv6 address needs its brackets, or it would be split
    // at its first colon and the rest taken for a port.
    uri.host = text.substr(0, text.find(bracketed ? ']' : ':'));
    text.remove_prefix(uri.host.size());
    if (!IsHost(uri.host) || (bracketed && !Skip(text, "]"))) return "its host is neither a name nor an IP address";
    // Without a port, the default of IceServerUri stands.
    if (text.empty()) return {};

    // Zero stands for every failure here: no colon after the bracket, no valid number, or port 0
    // itself.
    uri.port = Skip(text, ":") ? ParseInteger<std::uint16_t>(text).value_or(0) : 0;
    return uri.port != 0 ? std::string_view() : "its port is not a number from 1 to 65535";
}

}  // namespace

IceServerUriReading ReadIceServerUri(std::string_view text) {
    // Lower case lets the scheme and the query match however they are written, and the host comes
    // out in lower case too. `text` becomes a view of this local string, so the result must hold
    // copies, as `uri.host` does.
    const std::string lowered = ToLower(Trim(text));
    text = lowered;
    if (text.empty()) return {.problem = "it has no \"uri\""};

    IceServerUri uri;
    if (Skip(text, "turn:")) {
        uri.service = IceServerUri::Service::Turn;
    } else if (text.starts_with("turns:")) {
        return {.problem = "turns: servers are not supported, only stun: and turn:"};
    } else if (text.starts_with("stuns:")) {
        return {.problem = "stuns: servers are not supported, only stun: and turn:"};
    } else if (!Skip(text, "stun:")) {
        return {.problem = "it is not a stun: or turn: URI"};
    }
    // Take also removes the "?", so that `text` is now the query alone, and empty if there is
    // none.
    if (const auto problem = ReadHostAndPort(Take(text, '?'), uri); !problem.empty()) return {.problem = problem};

    if (text == "transport=tcp" && uri.service == IceServerUri::Service::Turn) {
        uri.transport = IceServerUri::Transport::Tcp;
    } else if (!text.empty() && text != "transport=udp") {
        return {.problem = uri.service == IceServerUri::Service::Turn
                               ? "its query is neither transport=udp nor transport=tcp"
                               : "a stun: URI takes no query but transport=udp"};
    }
    return {.uri = std::move(uri)};
}

std::string_view IceServerUriForLog(std::string_view text) {
    const auto at = text.rfind('@');
    const auto host = at == std::string_view::npos ? text : text.substr(at);
    return host.substr(0, host.find('?'));
}

}  // namespace Vorn::Engine
