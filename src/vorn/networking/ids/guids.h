#pragma once

#include <utility>

#include "vorn/engine/core/data/bytes.h"
#include "vorn/engine/core/data/guid.h"

/// GUIDs that every peer can derive from a name. They look like those of RFC 4122 version 5 but differ from them, since
/// the namespace and the result are taken in memory order.
namespace Vorn::Guids {

Guid Generate(const Guid& space, std::string_view name);
Guid Generate(const Guid& space, std::pair<std::int32_t, std::int32_t> name);

/// From a digest; throws if it has fewer than 16 bytes.
Guid Generate(ByteView digest);

}  // namespace Vorn::Guids
