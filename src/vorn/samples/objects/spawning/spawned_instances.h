#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "vorn/engine/core/scene/scene_object.h"
#include "vorn/samples/objects/spawning/spawn_record.h"

namespace Vorn::Samples {

/// The instances that a spawner made, by id, with the limit on those made at other peers' request and the rules of
/// which ids and templates are made at all. It makes nothing itself.
class SpawnedInstances {
public:
    struct Instance {
        Ref<SceneObject> object;
        int catalogueIndex = 0;
        bool remote = false;    ///< Made at another peer's request.
        bool recorded = false;  ///< Whether the room holds a record of it.
        bool putAway = false;   ///< Made inactive when the peer left its room.
        std::string room;       ///< The uuid of the room the peer was in when it was made; empty outside any.
    };

    /// Whether an id stands for something that is there now.
    using IdRule = std::function<bool(Messaging::NetworkId)>;

    /// Enters an instance under `id`, in place of any before it, whose object is destroyed: nothing that is not known
    /// may stay behind.
    void Enter(Messaging::NetworkId id, Instance instance);

    /// The entry under that id, whether its object stands or not; or null.
    Instance* Find(Messaging::NetworkId id);
    const Instance* Find(Messaging::NetworkId id) const;

    /// Whether the object under that id stands, put away or not.
    bool Stands(Messaging::NetworkId id) const;

    /// A walk of them all.
    std::optional<Messaging::NetworkId> IdOf(const SceneObject& object) const;

    /// The room whose instances made at others' request count towards the limit. Counts them again.
    void SetCountedRoom(std::string room);

    /// Whether fewer than `limit` of that template that others asked for stand in the counted room. Objects destroyed
    /// from outside are noticed only when the count reaches the limit, and then by a walk of them all, at most once
    /// between two calls of `NextRound`: so an update or a frame that meets a full limit many times pays for one walk.
    bool HasRoomFor(int catalogueIndex, int limit);
    void NextRound() { countedThisRound = false; }

    /// Of that template that others asked for, in the counted room, give or take those destroyed since the last count.
    int Count(int catalogueIndex) const;

    /// Only what `stands` admits is made of that template at others' request.
    void SetFilter(int catalogueIndex, IdRule stands) { filters.insert_or_assign(catalogueIndex, std::move(stands)); }
    bool Admits(const SpawnRecord& record) const;

    /// The ids that `claims` admits belong to that template alone.
    void SetClaim(int catalogueIndex, IdRule claims) {
        claimsByTemplate.insert_or_assign(catalogueIndex, std::move(claims));
    }
    /// The template that claims that id, if any.
    std::optional<int> ClaimOf(Messaging::NetworkId id) const;

    /// Those made at others' request in the counted room that a filter refuses now are destroyed and forgotten; `each`
    /// is told their records.
    void DestroyRefused(const std::function<void(const SpawnRecord&)>& each);

    /// Those of the room `left` are made inactive, after `OnPutAway`.
    void PutAway(const std::string& left);

    /// Those of the room `returned` that `back` admits are made active again; the others of it are destroyed.
    void BringBack(const std::string& returned, const std::function<bool(Messaging::NetworkId, const Instance&)>& back);

    /// Those of the room are destroyed and forgotten.
    void Discard(const std::string& room);

    /// Each entry of the room, in no order; `each` must not enter or forget any.
    void ForEachOf(const std::string& room, const std::function<void(Messaging::NetworkId, Instance&)>& each);

private:
    bool Counts(const Instance& instance) const { return instance.remote && instance.room == countedRoom; }
    void Forget(std::unordered_map<Messaging::NetworkId, Instance>::iterator entry);
    void Recount();

    std::unordered_map<Messaging::NetworkId, Instance> instances;
    /// Of the instances of the counted room made at others' request, by catalogue index, give or take those destroyed
    /// since the last `Recount`.
    std::map<int, int> remoteCounts;
    std::string countedRoom;
    bool countedThisRound = false;
    std::map<int, IdRule> filters;           ///< By catalogue index.
    std::map<int, IdRule> claimsByTemplate;  ///< By catalogue index.
};

}  // namespace Vorn::Samples
