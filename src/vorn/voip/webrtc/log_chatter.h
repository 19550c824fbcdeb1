#pragma once

#include <string_view>

namespace Vorn::Voip {

/// The name of the road on which those lines are counted (`CountedLog`).
inline constexpr std::string_view ChatterRoad = "a voice connection's chatter";

/// Whether a log entry is one of those that every healthy connection keeps writing: about its RTCP reports, STUN
/// messages and ICE candidates, or their count. A log sink that writes for people will want to leave them out.
bool IsLogChatter(std::string_view entry);

}  // namespace Vorn::Voip
