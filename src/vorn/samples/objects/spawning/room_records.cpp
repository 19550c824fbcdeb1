/*
 * Mirrors the spawn records of one room and sorts those that could not be made. `Read` passes new
 * and changed records to the maker, and `Place` files each by its outcome as waiting or refused,
 * from where `MakeWaiting` and `MakeAdmitted` offer it again. `Read` also finds whether own
 * records are missing, which `Answer` later puts right together with the queued removals. All that
 * was read belongs to `seenRoom` and is dropped when another room is read, while `own` is kept by
 * room and outlasts the change.
 */
#include "vorn/samples/objects/spawning/room_records.h"

#include <fmt/core.h>

#include "vorn/engine/core/data/json.h"
#include "vorn/engine/core/scene/world.h"
#include "vorn/engine/core/system/log.h"

namespace Vorn::Samples {
void RoomRecords::ReportUnspawnable(const std::string& key, const std::exception& error) {
    // Other members choose the key, so the line shows at most 64 characters of it.
    unspawnable.Write(Log::Level::Error, key, Time::Real(),
                      [&] { return fmt::format("The room's \"{:.64}\" cannot be spawned. {}", key, error.what()); });
}

void RoomRecords::Read(const Rooms::IRoom& room, const Maker& make) {
    if (room.UUID() != seenRoom) {
        seen.clear();
        waiting.clear();
        waitingKeys.clear();
        refused.clear();
        removals.clear();
        seenRoom = room.UUID();
    }
    ++updates;
    std::size_t present = 0;
    for (auto [key, value] : room) {
        if (!key.starts_with(SpawnRecordPrefix)) continue;
        ++present;
        auto& record = seen[key];
        // Stamped before the check for a change, since an unchanged record is present too and must
        // not be erased below.
        record.update = updates;
        if (!record.value.Changed(value)) continue;
        // The old value may be waiting under another template's index, where the new one would not
        // overwrite it.
        Forget(key);
        ReadRecord(key, value, make);
    }
    // Records that went away are forgotten, so that what is kept is bounded by what the room holds.
    if (seen.size() > present) {
        // If five keys were known and the update brings three of them and a new one, `seen` holds
        // six against four present, and the two with an old stamp go.
        std::erase_if(seen, [this](const auto& entry) {
            const bool gone = entry.second.update != updates;
            if (gone) Forget(entry.first);
            return gone;
        });
    }
    ownMissing = MissesOwn();
}

void RoomRecords::MakeWaiting(const std::function<bool(int)>& hasRoom, const Maker& make) {
    for (auto byTemplate = waiting.begin(); byTemplate != waiting.end();) {
        auto& [index, records] = *byTemplate;
        while (!records.empty() && hasRoom(index)) {
            // A copy, taken out before `make` runs: the entry it came from is erased, and `Place`
            // may file the record again.
            const auto [key, record] = *records.begin();
            records.erase(records.begin());
            waitingKeys.erase(key);
            try {
                // If `make` throws, the record is in no collection any more and is not tried again
                // until its value changes.
                Place(key, record, make(record));
            } catch (const std::exception& error) {
                ReportUnspawnable(key, error);
            }
            if (waitingKeys.contains(key)) break;  // The limit is full again.
        }
        byTemplate = records.empty() ? waiting.erase(byTemplate) : std::next(byTemplate);
    }
}

void RoomRecords::NoteRefused(const SpawnRecord& record) {
    const std::string key = SpawnRecordKey(record.networkId);
    // An instance that came by message may have no record in the room; kept here, it would later
    // be made from a record that does not exist.
    if (seen.contains(key)) refused.insert_or_assign(key, record);
}

void RoomRecords::MakeAdmitted(const std::function<bool(const SpawnRecord&)>& admits, const Maker& make) {
    std::vector<std::pair<std::string, SpawnRecord>> admitted;
    // Collected first and made afterwards, because `Place` may add to `refused`, which must not
    // change during this walk.
    std::erase_if(refused, [&](const auto& entry) {
        if (!admits(entry.second)) return false;
        admitted.push_back(entry);
        return true;
    });
    for (const auto& [key, record] : admitted) {
        try {
            Place(key, record, make(record));
        } catch (const std::exception& error) {
            ReportUnspawnable(key, error);
        }
    }
}

void RoomRecords::TakeOutRefused() {
    for (const auto& [key, record] : refused) removals.insert_or_assign(key, record);
}

void RoomRecords::Disown(Messaging::NetworkId id) {
    // `own` is sorted by room and only the id is known, so the entries of every room are searched.
    std::erase_if(own, [&](const auto& entry) { return entry.second.networkId == id; });
}

void RoomRecords::DisownAll(const std::string& room) {
    own.erase(room);
}

void RoomRecords::DisownGone(const std::string& room, const std::function<bool(Messaging::NetworkId)>& stands) {
    for (auto [entry, end] = own.equal_range(room); entry != end;) {
        // Erasing from a multimap leaves other iterators valid, so `end` still holds.
        entry = stands(entry->second.networkId) ? std::next(entry) : own.erase(entry);
    }
}

void RoomRecords::Answer(Rooms::IRoom& room, double now, const std::function<bool(const SpawnRecord&)>& refuses) {
    if (room.UUID() != seenRoom || (!ownMissing && removals.empty())) return;
    // Returns with `ownMissing` and `removals` untouched, so a later call does the work. After an
    // answer at 10.0, a call at 10.4 returns here and one at 11.0 goes on.
    if (lastAnswer && now - *lastAnswer < AnswerInterval) return;
    bool answered = false;
    for (auto [entry, end] = own.equal_range(room.UUID()); entry != end; ++entry) {
        const std::string key = SpawnRecordKey(entry->second.networkId);
        // The room itself is asked again, as the property may have been written since the update
        // was read.
        if (room[key]) continue;
        room.Set(key, ToJson(entry->second));
        answered = true;
    }
    for (const auto& [key, record] : removals) {
        if (!refuses(record) || !room[key]) continue;
        room.Set(key, "");
        answered = true;
    }
    removals.clear();
    ownMissing = false;
    // Moved only when something was written, so a pass that finds nothing to do does not delay the
    // next answer.
    if (answered) lastAnswer = now;
}

void RoomRecords::Forget(const std::string& key) {
    if (const auto found = waitingKeys.find(key); found != waitingKeys.end()) {
        // `waitingKeys` gives the template's index, which saves a search through all templates. A
        // map left empty here is removed by `MakeWaiting`.
        waiting[found->second].erase(key);
        waitingKeys.erase(found);
    }
    refused.erase(key);
}

void RoomRecords::ReadRecord(const std::string& key, const std::string& value, const Maker& make) {
    try {
        const auto record = FromJson<SpawnRecord>(value);
        // Caught for each record, so that one that fails does not keep `Read` from those after it.
        Place(key, record, make(record));
    } catch (const std::exception& error) {
        ReportUnspawnable(key, error);
    }
}

void RoomRecords::Place(const std::string& key, const SpawnRecord& record, Outcome outcome) {
    if (outcome == Outcome::Waiting) {
        // Both maps change together: `AnyWaiting` and `Forget` go by `waitingKeys`, `MakeWaiting`
        // by `waiting`. A record that was made is filed nowhere.
        waiting[record.catalogueIndex].insert_or_assign(key, record);
        waitingKeys.insert_or_assign(key, record.catalogueIndex);
    } else if (outcome == Outcome::Refused) {
        refused.insert_or_assign(key, record);
    }
}

bool RoomRecords::MissesOwn() const {
    for (auto [entry, end] = own.equal_range(seenRoom); entry != end; ++entry) {
        const auto found = seen.find(SpawnRecordKey(entry->second.networkId));
        if (found == seen.end() || found->second.update != updates) return true;
    }
    return false;
}

}  // namespace Vorn::Samples
