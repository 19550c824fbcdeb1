#pragma once

#include <string_view>

namespace Vorn::Samples {

/// The peer property that holds a peer's display name, and the setting that keeps the local one.
inline constexpr std::string_view DisplayNameKey = "vorn.samples.social.name";

/// What is shown for a peer without one.
inline constexpr const char* Unnamed = "(unnamed)";

}  // namespace Vorn::Samples
