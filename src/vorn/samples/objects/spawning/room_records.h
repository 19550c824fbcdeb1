#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "vorn/engine/core/data/last_seen.h"
#include "vorn/engine/core/system/counted_log.h"
#include "vorn/rooms/protocol/room.h"
#include "vorn/samples/objects/spawning/spawn_record.h"

namespace Vorn::Samples {

/// The spawn records of the room that a peer is in, as it last read them, and those that it wrote itself.
///
/// Room updates replace one another whole, so each holds every record. Only records that are new or changed since the
/// last update are read: a bad one is logged once, and not again while it stands unchanged, and one that waits for
/// room under a limit, or that a filter refuses, waits already read.
///
/// Since an update of another member's can overtake this peer's own, the peer writes its own records again when an
/// update lacks them, and takes out of the room records that its filters refuse. Both are answers to others' updates,
/// and each costs the whole room on the wire, so they go at most once in `AnswerInterval`, whatever others send.
class RoomRecords {
public:
    /// What became of a record that was read.
    enum class Outcome : std::uint8_t { Made, Waiting, Refused };
    using Maker = std::function<Outcome(const SpawnRecord&)>;

    /// Seconds, of the real clock, from one answer to the next at least.
    static constexpr double AnswerInterval = 1;

    /// Reads the records of `room` that are new or changed since the last update, and gives each to `make`. A room
    /// other than the last forgets all that was read of that one.
    void Read(const Rooms::IRoom& room, const Maker& make);

    /// The uuid of the room last read.
    const std::string& Room() const { return seenRoom; }

    bool AnyWaiting() const { return !waitingKeys.empty(); }

    /// Gives the waiting records of each template that `hasRoom` admits to `make` again, until one waits again.
    void MakeWaiting(const std::function<bool(int)>& hasRoom, const Maker& make);

    /// The instance of a record of the room last read was destroyed for a filter: the record is read again once the
    /// filter admits it, though it stays unchanged.
    void NoteRefused(const SpawnRecord& record);

    /// Gives the refused records that `admits` takes now to `make`.
    void MakeAdmitted(const std::function<bool(const SpawnRecord&)>& admits, const Maker& make);

    /// The records that are refused stay out of the room: at the next answer, those that `refuses` still refuses then
    /// are taken out of it. With no argument, all those that were refused as they were read.
    void TakeOut(const SpawnRecord& record) { removals.insert_or_assign(SpawnRecordKey(record.networkId), record); }
    void TakeOutRefused();

    /// Records of this peer's own, by the uuid of the room that they belong to, which it writes again when the room
    /// lacks them.
    void Own(const std::string& room, const SpawnRecord& record) { own.emplace(room, record); }
    void Disown(Messaging::NetworkId id);
    void DisownAll(const std::string& room);
    /// Those of the room whose instance `stands` does not admit.
    void DisownGone(const std::string& room, const std::function<bool(Messaging::NetworkId)>& stands);

    /// Writes the own records that the room `room` lacks and takes out those that `refuses` holds of the records to be
    /// taken out, unless the last answer was less than `AnswerInterval` before `now`.
    void Answer(Rooms::IRoom& room, double now, const std::function<bool(const SpawnRecord&)>& refuses);

    /// Says the counts of the records that could not be spawned, once they have been quiet a while. Each frame.
    void SayQuiet(double now) { unspawnable.SayQuiet(now); }

private:
    /// A record of the room as it was last read, and the update that last saw it.
    struct SeenRecord {
        Engine::LastSeen<std::string> value;
        std::uint64_t update = 0;
    };

    void Forget(const std::string& key);
    /// A member can change every record of a room at every update: the lines are counted, by key.
    void ReportUnspawnable(const std::string& key, const std::exception& error);
    void ReadRecord(const std::string& key, const std::string& value, const Maker& make);
    void Place(const std::string& key, const SpawnRecord& record, Outcome outcome);
    bool MissesOwn() const;

    std::unordered_map<std::string, SeenRecord> seen;  ///< Of the room `seenRoom`, by key.
    /// Of `seenRoom`, left out by a limit, by catalogue index and key, in no order; and the index of each key.
    std::map<int, std::unordered_map<std::string, SpawnRecord>> waiting;
    std::unordered_map<std::string, int> waitingKeys;
    std::map<std::string, SpawnRecord> refused;   ///< Of `seenRoom`, left out by a filter, by key.
    std::map<std::string, SpawnRecord> removals;  ///< Of `seenRoom`, to take out of it at the next answer.
    std::multimap<std::string, SpawnRecord> own;  ///< By the uuid of the room that they were written to.
    std::string seenRoom;
    std::uint64_t updates = 0;
    bool ownMissing = false;  ///< Whether the last update lacked one of this peer's own.
    std::optional<double> lastAnswer;
    Engine::CountedLog unspawnable{"records of the room that cannot be spawned"};
};

}  // namespace Vorn::Samples
