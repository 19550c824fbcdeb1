#pragma once

#include <string_view>

namespace Vorn::Voip {

/// Whether a log entry is one of those that every healthy connection keeps writing: about its RTCP reports, STUN
/// messages and ICE candidates. A log sink that writes for people will want to leave them out.
bool IsLogChatter(std::string_view entry);

}  // namespace Vorn::Voip
