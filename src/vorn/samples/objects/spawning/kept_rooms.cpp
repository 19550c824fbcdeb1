#include "vorn/samples/objects/spawning/kept_rooms.h"

namespace Vorn::Samples {

void KeptRooms::Follow(const Rooms::IRoom& room, bool othersThere) {
    if (room.UUID() == current) return;
    if (!current.empty()) PutAway(current);
    current = room.UUID();
    if (!current.empty()) BringBack(room, othersThere);
    instances.SetCountedRoom(current);
}

void KeptRooms::PutAway(const std::string& left) {
    instances.PutAway(left);
    std::erase(kept, left);
    kept.push_back(left);
    if (kept.size() > Most) {
        instances.Discard(kept.front());
        records.DisownAll(kept.front());
        kept.erase(kept.begin());
    }
}

/// A recorded instance comes back while the room holds its record. The room that was left may have ended, and another
/// been made under its uuid: then nobody else is there, or none of the records is, and all that was kept goes.
void KeptRooms::BringBack(const Rooms::IRoom& returned, bool othersThere) {
    const std::string& uuid = returned.UUID();
    std::erase(kept, uuid);
    const auto recorded = [&](Messaging::NetworkId id) { return returned[SpawnRecordKey(id)].has_value(); };
    bool hadRecords = false;
    bool hasRecords = false;
    instances.ForEachOf(uuid, [&](Messaging::NetworkId id, const SpawnedInstances::Instance& instance) {
        if (!instance.recorded) return;
        hadRecords = true;
        hasRecords = hasRecords || recorded(id);
    });
    const bool lasted = othersThere && (hasRecords || !hadRecords);
    instances.BringBack(uuid, [&](Messaging::NetworkId id, const SpawnedInstances::Instance& instance) {
        return lasted && (!instance.recorded || recorded(id));
    });
    records.DisownGone(uuid, [this](Messaging::NetworkId id) { return instances.Stands(id); });
}

}  // namespace Vorn::Samples
