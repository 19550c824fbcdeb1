/*
 * Sorts log entries by fixed wording: three openings, or the name of the chatter road anywhere
 * within.
 */
#include "vorn/voip/webrtc/log_chatter.h"

namespace Vorn::Voip {

bool IsLogChatter(std::string_view entry) {
    return entry.starts_with("RTCP ") || entry.starts_with("STUN ") || entry.starts_with("Got remote Ice Candidate") ||
           entry.find(ChatterRoad) != std::string_view::npos;
}

}  // namespace Vorn::Voip
