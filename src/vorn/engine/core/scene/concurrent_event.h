#pragma once

#include <map>
#include <mutex>

#include "vorn/engine/core/scene/event.h"

namespace Vorn::Engine {

/// An event whose listeners may be added and removed from any thread. They are called in order, on the thread that
/// raises it; one that is removed meanwhile may still get that last call.
template <class... Args>
class ConcurrentEvent {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId AddListener(Callback callback) {
        const std::scoped_lock lock(mutex);
        const ListenerId id{++lastId};
        Edit().emplace(id, std::move(callback));
        return id;
    }

    void RemoveListener(ListenerId id) {
        const std::scoped_lock lock(mutex);
        Edit().erase(id);
    }

    void Raise(Args... args) const {
        std::unique_lock lock(mutex);
        const auto snapshot = listeners;
        lock.unlock();
        for (const auto& [id, listener] : *snapshot) listener(args...);
    }

private:
    using List = std::map<ListenerId, Callback>;

    /// Works on a copy, since the list may be being walked.
    List& Edit() { return *(listeners = std::make_shared<List>(*listeners)); }

    mutable std::mutex mutex;
    std::shared_ptr<List> listeners = std::make_shared<List>();
    std::uint64_t lastId = 0;
};

}  // namespace Vorn::Engine
