/*
 * Holds the table of spawned instances by network id, with a count for each template of those that
 * the limit applies to. `Enter` and `Forget` change table and counts together. An object destroyed
 * elsewhere leaves its entry and its count behind until `Recount` sweeps them, so an entry does
 * not prove that its object stands. The filters and claims kept here are only consulted; acting on
 * them is left to the caller or to `DestroyRefused`.
 */
#include "vorn/samples/objects/spawning/spawned_instances.h"

#include "vorn/samples/objects/spawning/spawnable.h"

namespace Vorn::Samples {

void SpawnedInstances::Enter(Messaging::NetworkId id, Instance instance) {
    // `emplace` does not overwrite, so without this the old instance would stay in the table while
    // the new one was counted.
    if (const auto replaced = instances.find(id); replaced != instances.end()) Forget(replaced);
    // Counted before the move below empties `instance`.
    if (Counts(instance)) ++remoteCounts[instance.catalogueIndex];
    instances.emplace(id, std::move(instance));
}

auto SpawnedInstances::Find(Messaging::NetworkId id) -> Instance* {
    const auto found = instances.find(id);
    return found == instances.end() ? nullptr : &found->second;
}

auto SpawnedInstances::Find(Messaging::NetworkId id) const -> const Instance* {
    const auto found = instances.find(id);
    return found == instances.end() ? nullptr : &found->second;
}

bool SpawnedInstances::Stands(Messaging::NetworkId id) const {
    const Instance* found = Find(id);
    return found && found->object;
}

std::optional<Messaging::NetworkId> SpawnedInstances::IdOf(const SceneObject& object) const {
    for (const auto& [id, instance] : instances) {
        if (instance.object.Get() == &object) return id;
    }
    return std::nullopt;
}

void SpawnedInstances::SetCountedRoom(std::string room) {
    countedRoom = std::move(room);
    // Which entries count depends on the room, so the old counts mean nothing after a change.
    Recount();
}

bool SpawnedInstances::HasRoomFor(int catalogueIndex, int limit) {
    if (remoteCounts[catalogueIndex] < limit) return true;
    // A recount walks every instance, and one update may ask this for thousands of records, so
    // only the first full answer of a round pays for it. With a limit of 3, a count of 3 and one
    // object destroyed, the recount gives 2 and there is room; once it is 3 again, the same round
    // answers no at once.
    if (std::exchange(countedThisRound, true)) return false;
    Recount();
    return remoteCounts[catalogueIndex] < limit;
}

int SpawnedInstances::Count(int catalogueIndex) const {
    const auto found = remoteCounts.find(catalogueIndex);
    return found == remoteCounts.end() ? 0 : found->second;
}

bool SpawnedInstances::Admits(const SpawnRecord& record) const {
    const auto filter = filters.find(record.catalogueIndex);
    // A template without a filter admits every id.
    return filter == filters.end() || filter->second(record.networkId);
}

std::optional<int> SpawnedInstances::ClaimOf(Messaging::NetworkId id) const {
    for (const auto& [index, claims] : claimsByTemplate) {
        if (claims(id)) return index;
    }
    return std::nullopt;
}

void SpawnedInstances::DestroyRefused(const std::function<void(const SpawnRecord&)>& each) {
    for (auto entry = instances.begin(); entry != instances.end();) {
        const auto& [id, instance] = *entry;
        // A copy, since `Forget` ends the entry that `id` and `instance` refer to before `each` is
        // called.
        const SpawnRecord record{instance.catalogueIndex, id};
        if (!Counts(instance) || !instance.object || Admits(record)) {
            ++entry;
            continue;
        }
        // The iterator moves on before its old entry is erased, which leaves the others valid.
        // `each` must not add instances, as a rehash would invalidate `entry`.
        Forget(entry++);
        each(record);
    }
}

void SpawnedInstances::PutAway(const std::string& left) {
    for (auto& [id, instance] : instances) {
        if (instance.room != left || !instance.object || !instance.object->IsActive()) continue;
        // Looked up while the object is still active, because the search passes over inactive
        // objects below it.
        if (ISpawnable* spawnable = NetworkSpawnerExtensions::GetSpawnableInChildren(*instance.object)) {
            spawnable->OnPutAway();
        }
        instance.object->SetActive(false);
        // Marks only what was deactivated here; an object that was inactive already is skipped
        // above, and `BringBack` leaves it inactive.
        instance.putAway = true;
    }
}

void SpawnedInstances::BringBack(const std::string& returned,
                                 const std::function<bool(Messaging::NetworkId, const Instance&)>& back) {
    for (auto entry = instances.begin(); entry != instances.end();) {
        auto& [id, instance] = *entry;
        if (instance.room != returned || !instance.object) {
            // Entries whose object is gone are passed over here and left for `Recount`.
            ++entry;
        } else if (back(id, instance)) {
            if (std::exchange(instance.putAway, false)) instance.object->SetActive(true);
            ++entry;
        } else {
            // What `back` turns down is destroyed, not left put away.
            Forget(entry++);
        }
    }
}

void SpawnedInstances::Discard(const std::string& room) {
    for (auto entry = instances.begin(); entry != instances.end();) {
        if (entry->second.room == room) {
            Forget(entry++);
        } else {
            ++entry;
        }
    }
}

void SpawnedInstances::ForEachOf(const std::string& room,
                                 const std::function<void(Messaging::NetworkId, Instance&)>& each) {
    for (auto& [id, instance] : instances) {
        if (instance.room == room) each(id, instance);
    }
}

void SpawnedInstances::Forget(std::unordered_map<Messaging::NetworkId, Instance>::iterator entry) {
    const Instance& instance = entry->second;
    if (Counts(instance))
        --remoteCounts[instance.catalogueIndex];  // Each entry that counts is counted, standing or not.
    if (instance.object) instance.object->Destroy();
    // Comes last, because `instance` refers into the entry.
    instances.erase(entry);
}

void SpawnedInstances::Recount() {
    // Entries without an object go first, so that the count below covers only what stands.
    std::erase_if(instances, [](const auto& entry) { return !entry.second.object; });
    remoteCounts.clear();
    for (const auto& [id, instance] : instances) {
        if (Counts(instance)) ++remoteCounts[instance.catalogueIndex];
    }
}

}  // namespace Vorn::Samples
