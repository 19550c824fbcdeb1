#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vorn/networking/ids/network_id.h"

namespace Vorn::Samples {

/// What to spawn: the payload of a spawn message, or the value of a room property under `SpawnRecordKey`.
struct SpawnRecord {
    std::int32_t catalogueIndex = 0;  ///< In the spawner's catalogue, the same on every peer.
    Messaging::NetworkId networkId;   ///< Of the instance on every peer.
};
BOOST_DESCRIBE_STRUCT(SpawnRecord, (), (catalogueIndex, networkId))

/// Every room property whose key starts so is read as a spawn record.
inline constexpr std::string_view SpawnRecordPrefix = "SpawnedObject";

/// The key of the room property that records the instance under `id`: "SpawnedObject-" and the id's text.
std::string SpawnRecordKey(Messaging::NetworkId id);

}  // namespace Vorn::Samples
