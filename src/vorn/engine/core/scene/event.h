#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vorn/engine/core/scene/ref.h"

namespace Vorn::Engine {

/// Names one listener of one event, for removing it.
enum class ListenerId : std::uint64_t { None };

/// Calls its listeners in the order they were added. Main thread only.
///
/// Listeners may change the event while it is being raised: one that is added waits for the next time, and one that
/// is removed is not called any more. A listener whose owner has been destroyed is never called, so components need
/// not remove theirs. An exception out of a listener goes to whoever raised the event.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a listener that lasts as long as the event.
    ListenerId AddListener(Callback callback) { return Add({.call = std::move(callback), .life = EndlessLifeline()}); }

    /// Adds a listener that lasts as long as `owner`: a member function of it, or any other callable.
    template <class Owner, class Handler>
    ListenerId AddListener(Owner* owner, Handler handler) {
        Listener listener{.call = Bind(owner, handler), .life = LifelineOf(*owner), .owner = owner};
        if constexpr (std::is_member_function_pointer_v<Handler>) listener.method = handler;
        return Add(std::move(listener));
    }

    void RemoveListener(ListenerId id) {
        RemoveIf([id](const Listener& listener) { return listener.id == id; });
    }

    /// Removes a member function, however often it was added.
    template <class Owner, class Method>
    void RemoveListener(Owner* owner, Method method) {
        RemoveIf([&](const Listener& listener) {
            const auto* held = std::any_cast<Method>(&listener.method);
            return listener.owner == owner && held && *held == method;
        });
    }

    void Raise(Args... args) const {
        const auto snapshot = listeners;
        if (!snapshot) return;
        for (const auto& listener : *snapshot) {
            if (!listener->life.expired()) listener->call(args...);
        }
    }

protected:
    template <class Owner, class Handler>
    static Callback Bind(Owner* owner, Handler handler) {
        if constexpr (std::is_member_function_pointer_v<Handler>) {
            return std::bind_front(handler, owner);
        } else {
            return handler;
        }
    }

private:
    struct Listener {
        Callback call;
        Lifeline life;
        const void* owner = nullptr;
        std::any method;
        ListenerId id{};
    };
    using List = std::vector<std::shared_ptr<Listener>>;

    ListenerId Add(Listener listener) {
        listener.id = ListenerId{++lastId};
        auto list = LiveListeners();
        list->push_back(std::make_shared<Listener>(std::move(listener)));
        listeners = std::move(list);
        return ListenerId{lastId};
    }

    void RemoveIf(const std::function<bool(const Listener&)>& matches) {
        if (!listeners) return;
        for (const auto& listener : *listeners) {
            if (matches(*listener)) listener->life.reset();
        }
        listeners = LiveListeners();
    }

    std::shared_ptr<List> LiveListeners() const {
        auto list = listeners ? std::make_shared<List>(*listeners) : std::make_shared<List>();
        std::erase_if(*list, [](const auto& listener) { return listener->life.expired(); });
        return list;
    }

    // Replaced rather than changed, so that raising allocates nothing and survives whatever the listeners do.
    std::shared_ptr<const List> listeners;
    std::uint64_t lastId = 0;
};

}  // namespace Vorn::Engine
