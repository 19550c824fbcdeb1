#pragma once

#include <optional>
#include <utility>

#include "vorn/networking/structures/hazard_guard.h"
#include "vorn/networking/structures/single_link_node.h"
#include "vorn/networking/structures/sync_methods.h"

namespace Vorn::Networking::Quenor::Structures {

/// A first-in-first-out queue for any number of producers and consumers, none of which ever waits for another.
/// Each append allocates one node. Items still queued are destroyed with the queue.
template <class T>
class LockFreeQueue {
public:
    LockFreeQueue() = default;
    ~LockFreeQueue() { Node::FreeList(head.load()); }

    void Enqueue(T item) {
        using Threading::SyncMethods::CAS;
        Node* const node = new Node{std::move(item)};
        for (HazardGuard guard;;) {
            Node* const last = guard.Protect(0, tail);
            if (CAS(last->Next, nullptr, node)) {
                CAS(tail, last, node);
                return;
            }
            CAS(tail, last, last->Next.load());  // Another append is half done: finish it.
        }
    }

    /// The oldest item, or nothing.
    std::optional<T> Dequeue() {
        using Threading::SyncMethods::CAS;
        for (HazardGuard guard;;) {
            Node* const dummy = guard.Protect(0, head);
            Node* const first = guard.Protect(1, dummy->Next);
            if (!first) return std::nullopt;

            // `first` is read only after the swap, whose success proves that it was announced in time.
            if (tail.load() == dummy) {
                CAS(tail, dummy, first);
            } else if (CAS(head, dummy, first)) {
                std::optional<T> item(std::exchange(first->Item, T{}));
                HazardGuard::Retire(dummy);
                return item;
            }
        }
    }

private:
    using Node = SingleLinkNode<T>;

    alignas(64) std::atomic<Node*> head = new Node;  ///< A dummy: the items are in the nodes after it.
    alignas(64) std::atomic<Node*> tail = head.load();
};

}  // namespace Vorn::Networking::Quenor::Structures

namespace Vorn::Networking {

using Quenor::Structures::LockFreeQueue;

}  // namespace Vorn::Networking
