/*
 * Keeps one shared list of records and leases a record to each thread that guards or retires
 * nodes. A guard announces through its thread's slots, while retired nodes pile up in the same
 * record. A scan gathers the announcements of all records and frees those of its own retired nodes
 * that are not among them; it runs when the pile reaches the limit and when the thread ends.
 */
#include "vorn/networking/structures/hazard_guard.h"

#include <algorithm>
#include <vector>

namespace Vorn::Networking::Quenor::Structures {
namespace {

constexpr std::size_t RetiredBeforeScan = 128;

struct Retired {
    void* node;
    void (*free)(void*);
};

/// One thread's share. Records are never freed: one that its thread has left passes, with what it still has to free,
/// to the next thread that needs one.
struct alignas(64) Record {
    HazardGuard::Slots slots{};
    // True from the start, so that no other thread can claim a new record once it is linked.
    std::atomic<bool> taken = true;
    Record* next = nullptr;
    std::vector<Retired> retired;
    std::vector<const void*> announced;  ///< Scratch space for the scan.
};

std::atomic<Record*> records = nullptr;

Record& ClaimRecord() {
    for (Record* record = records.load(); record; record = record->next) {
        if (!record->taken.exchange(true)) return *record;
    }
    auto* record = new Record;
    record->next = records.load();
    // A failed exchange writes the current head into record->next, so the empty body retries with
    // the right link.
    while (!records.compare_exchange_weak(record->next, record)) {
    }
    return *record;
}

void FreeUnannounced(Record& own) {
    own.announced.clear();
    for (const Record* record = records.load(); record; record = record->next) {
        for (const auto& slot : record->slots) {
            if (const void* node = slot.load()) own.announced.push_back(node);
        }
    }
    std::erase_if(own.retired, [&own](const Retired& retired) {
        if (std::ranges::count(own.announced, retired.node) > 0) return false;
        retired.free(retired.node);
        return true;
    });
}

Record& OwnRecord() {
    struct Lease {
        ~Lease() {
            // The record is given up last, since from then on another thread may change its lists.
            FreeUnannounced(record);
            record.taken.store(false);
        }
        Record& record = ClaimRecord();
    };
    thread_local const Lease lease;
    return lease.record;
}

}  // namespace

HazardGuard::HazardGuard() : slots(OwnRecord().slots) {}

void HazardGuard::Retire(void* node, void (*free)(void*)) {
    Record& own = OwnRecord();
    own.retired.push_back({node, free});
    if (own.retired.size() >= RetiredBeforeScan) FreeUnannounced(own);
}

}  // namespace Vorn::Networking::Quenor::Structures
