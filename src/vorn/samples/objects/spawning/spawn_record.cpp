/*
 * Builds the room property key under which a network id's spawn record is kept.
 */
#include "vorn/samples/objects/spawning/spawn_record.h"

#include <fmt/core.h>

namespace Vorn::Samples {

std::string SpawnRecordKey(Messaging::NetworkId id) {
    return fmt::format("{}-{}", SpawnRecordPrefix, id.ToString());
}

}  // namespace Vorn::Samples
