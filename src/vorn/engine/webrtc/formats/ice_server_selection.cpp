/*
 * Decides for one server after another whether it is used, and counts those taken. Only a server
 * that passes every test changes the state, so a refused one uses up no place.
 */
#include "vorn/engine/webrtc/formats/ice_server_selection.h"

#include <utility>

namespace Vorn::Engine {

IceServerSelection::Choice IceServerSelection::Consider(std::string_view uri, std::string_view username,
                                                        std::string_view password) {
    auto [parsed, problem] = ReadIceServerUri(uri);
    if (!parsed) return {.reason = problem};
    if (parsed->service == IceServerUri::Service::Turn && (username.empty() || password.empty())) {
        return {.reason = "a relay needs a user name and a password"};
    }
    if (taken == MostServers) return {.reason = "there are too many"};
    // Must come after the test for room: the exchange marks the STUN place as filled, and from
    // here on a first STUN server is certain to be taken.
    if (parsed->service == IceServerUri::Service::Stun && std::exchange(hasStunServer, true)) {
        return {.reason = "only one STUN server is asked"};
    }
    ++taken;
    return {.uri = std::move(parsed)};
}

}  // namespace Vorn::Engine
