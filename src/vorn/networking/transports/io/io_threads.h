#pragma once

#include <functional>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Networking::IoThreads {

/// Runs `body` on a thread that nobody has to join, so that a transport can be dropped without waiting for it. What
/// `body` throws is logged.
///
/// When the process ends in order, `interrupt` is called for each thread that still runs, and they are all waited for.
/// Both functions should share the ownership of whatever they touch.
void Start(std::function<void()> body, std::function<void()> interrupt);

}  // namespace Vorn::Networking::IoThreads
