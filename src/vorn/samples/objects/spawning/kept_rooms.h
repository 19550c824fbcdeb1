#pragma once

#include <string>
#include <vector>

#include "vorn/rooms/protocol/room.h"
#include "vorn/samples/objects/spawning/room_records.h"
#include "vorn/samples/objects/spawning/spawned_instances.h"

namespace Vorn::Samples {

/// The rooms that a peer has left, with what it spawned in them put away, and the room that it is in.
///
/// Leaving a room destroys nothing: its instances are put away, inactive, and come back as they were, where they were,
/// when the peer returns while others have stayed. A room ends when its last member leaves, so a peer that comes back
/// to find nobody there, or none of the records that it had kept, destroys what it had kept of it. The instances of at
/// most `Most` rooms are kept; those of the room left longest ago go first.
class KeptRooms {
public:
    static constexpr std::size_t Most = 8;

    KeptRooms(SpawnedInstances& instances, RoomRecords& records) : instances(instances), records(records) {}

    /// The uuid of the room that the peer is in; empty outside any.
    const std::string& Current() const { return current; }

    /// Follows the peer into `room`, where `othersThere` tells whether it finds other peers. Nothing changes while it
    /// is the room that the peer was in already.
    void Follow(const Rooms::IRoom& room, bool othersThere);

private:
    void PutAway(const std::string& left);
    void BringBack(const Rooms::IRoom& returned, bool othersThere);

    SpawnedInstances& instances;
    RoomRecords& records;
    std::vector<std::string> kept;  ///< The uuids of the rooms left, with instances put away; the latest last.
    std::string current;
};

}  // namespace Vorn::Samples
