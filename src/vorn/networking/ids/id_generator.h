#pragma once

#include "vorn/networking/ids/network_id.h"

namespace Vorn::Messaging::IdGenerator {

/// An id that no other peer will draw: a hash of the machine, the moment and some random numbers.
NetworkId GenerateUnique();

/// The same id for the same name on every peer.
NetworkId GenerateFromName(std::string_view name);

}  // namespace Vorn::Messaging::IdGenerator
