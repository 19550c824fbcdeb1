#pragma once

#include <atomic>
#include <memory>

namespace Vorn::Networking::Quenor::Structures {

template <class T>
struct SingleLinkNode {
    T Item{};
    std::atomic<SingleLinkNode*> Next = nullptr;

    /// Frees `first` and all that follow it. No other thread may be using them.
    static void FreeList(SingleLinkNode* first) {
        for (std::unique_ptr<SingleLinkNode> node(first); node;) node.reset(node->Next.load());
    }
};

}  // namespace Vorn::Networking::Quenor::Structures
