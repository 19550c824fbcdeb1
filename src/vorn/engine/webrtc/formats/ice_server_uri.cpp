#include "vorn/engine/webrtc/formats/ice_server_uri.h"

#include "vorn/engine/core/data/parse_integer.h"
#include "vorn/engine/core/data/text.h"
#include "vorn/engine/webrtc/formats/fields.h"

namespace Vorn::Engine {
namespace {

using namespace Fields;

bool ReadHostAndPort(std::string_view text, IceServerUri& uri) {
    const bool bracketed = Skip(text, "[");
    uri.host = text.substr(0, text.find(bracketed ? ']' : ':'));
    text.remove_prefix(uri.host.size());
    if (!IsHost(uri.host) || (bracketed && !Skip(text, "]"))) return false;
    if (text.empty()) return true;

    uri.port = Skip(text, ":") ? ParseInteger<std::uint16_t>(text).value_or(0) : 0;
    return uri.port != 0;
}

}  // namespace

std::optional<IceServerUri> ParseIceServerUri(std::string_view text) {
    const std::string lowered = ToLower(Trim(text));
    text = lowered;

    IceServerUri uri;
    if (Skip(text, "turn:")) {
        uri.service = IceServerUri::Service::Turn;
    } else if (!Skip(text, "stun:")) {
        return std::nullopt;
    }
    if (!ReadHostAndPort(Take(text, '?'), uri)) return std::nullopt;

    if (text == "transport=tcp" && uri.service == IceServerUri::Service::Turn) {
        uri.transport = IceServerUri::Transport::Tcp;
    } else if (!text.empty() && text != "transport=udp") {
        return std::nullopt;
    }
    return uri;
}

std::string_view IceServerUriForLog(std::string_view text) {
    const auto at = text.rfind('@');
    const auto host = at == std::string_view::npos ? text : text.substr(at);
    return host.substr(0, host.find('?'));
}

}  // namespace Vorn::Engine
