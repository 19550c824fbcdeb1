#pragma once

#include <array>
#include <atomic>

namespace Vorn::Networking::Quenor::Structures {

/// Safe reclamation for lock-free structures, by hazard pointers: a thread announces the nodes that it is about to
/// read, and a node that has left its structure is freed only once no thread announces it.
///
/// A thread has one guard at a time. Its announcements end with it.
class HazardGuard {
public:
    static constexpr std::size_t SlotCount = 2;
    using Slots = std::array<std::atomic<const void*>, SlotCount>;

    HazardGuard();
    HazardGuard(const HazardGuard&) = delete;
    HazardGuard& operator=(const HazardGuard&) = delete;
    ~HazardGuard() {
        for (auto& slot : slots) slot.store(nullptr, std::memory_order_release);
    }

    /// Reads `link`, and announces the node in `slot` while the link still leads to it.
    template <class Node>
    Node* Protect(std::size_t slot, const std::atomic<Node*>& link) {
        for (Node* node = link.load();;) {
            if (!node) return nullptr;
            slots[slot].store(node);
            Node* const confirmed = link.load();
            if (confirmed == node) return node;
            node = confirmed;
        }
    }

    /// Takes over a node that can no longer be reached through its structure, and frees it when it is safe to.
    template <class Node>
    static void Retire(Node* node) {
        Retire(node, [](void* retired) { delete static_cast<Node*>(retired); });
    }

private:
    static void Retire(void* node, void (*free)(void*));

    Slots& slots;
};

}  // namespace Vorn::Networking::Quenor::Structures
