/*
 * A linked stack whose one shared state is the top pointer: a push or a pop prepares its change,
 * then swaps the top, and tries again if another thread moved it first. Popped nodes are retired
 * rather than deleted, since another thread may still be reading them.
 */
#pragma once

#include <optional>
#include <utility>

#include "vorn/networking/structures/hazard_guard.h"
#include "vorn/networking/structures/single_link_node.h"
#include "vorn/networking/structures/sync_methods.h"

namespace Vorn::Networking::Quenor::Structures {

/// The last-in-first-out counterpart of `LockFreeQueue`.
template <class T>
class LockFreeStack {
public:
    LockFreeStack() = default;
    ~LockFreeStack() { Node::FreeList(top.load()); }

    void Push(T item) {
        Node* const node = new Node{std::move(item)};
        do {
            // Needs no guard, since the old top is stored but not read through.
            node->Next = top.load();
        } while (!Threading::SyncMethods::CAS(top, node->Next.load(), node));
    }

    /// The newest item, or nothing.
    std::optional<T> Pop() {
        for (HazardGuard guard;;) {
            Node* const node = guard.Protect(0, top);
            if (!node) return std::nullopt;
            // While announced, the node is not freed, so its Next stays readable and its address
            // cannot return as a new top before the swap.
            if (Threading::SyncMethods::CAS(top, node, node->Next.load())) {
                std::optional<T> item(std::exchange(node->Item, T{}));
                HazardGuard::Retire(node);
                return item;
            }
        }
    }

private:
    using Node = SingleLinkNode<T>;

    std::atomic<Node*> top = nullptr;
};

}  // namespace Vorn::Networking::Quenor::Structures
