#pragma once

#include <string_view>
#include <vector>

#include "vorn/networking/structures/lock_free_queue.h"

namespace Vorn::Networking::Quenor::Structures {

/// Maps priorities to a few ranks, of which 0 is the highest.
template <class P>
class IPriorityConverter {
public:
    virtual ~IPriorityConverter() = default;

    virtual int Convert(const P& priority) const = 0;
    virtual int PriorityCount() const = 0;
};

/// "high" is 0 and "medium" 1, in any case; every other text is 2. No text at all throws.
class StringPriorityConverter final : public IPriorityConverter<std::optional<std::string_view>> {
public:
    int Convert(const std::optional<std::string_view>& priority) const override;
    int PriorityCount() const override { return 3; }
};

/// A lock-free queue that yields the items of a higher priority first, and those of one priority in order.
template <class T, class P>
class LimitedPriorityQueue {
public:
    explicit LimitedPriorityQueue(std::unique_ptr<const IPriorityConverter<P>> converter)
        : converter(std::move(converter)), queueList(this->converter->PriorityCount()) {}

    void Enqueue(T item, const P& priority) { queueList.at(converter->Convert(priority)).Enqueue(std::move(item)); }

    std::optional<T> Dequeue() {
        for (auto& queue : queueList) {
            if (auto item = queue.Dequeue()) return item;
        }
        return std::nullopt;
    }

private:
    std::unique_ptr<const IPriorityConverter<P>> converter;
    std::vector<LockFreeQueue<T>> queueList;
};

}  // namespace Vorn::Networking::Quenor::Structures
