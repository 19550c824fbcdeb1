#pragma once

#include <functional>
#include <vector>

#include "vorn/engine/core/scene/event.h"

namespace Vorn {

/// Whether a new listener is first told what is already there.
enum class Replay { No, Yes };

/// An event about things that may have been announced before a listener came: the listener is called with each of them
/// before `AddListener` returns. What it throws then goes to the caller of `AddListener`.
template <class T>
class ReplayingEvent : public Event<T&> {
public:
    ListenerId AddListener(typename Event<T&>::Callback callback, Replay replay = Replay::Yes) {
        const ListenerId id = Event<T&>::AddListener(callback);
        if (replay == Replay::Yes) ForEachExisting(callback);
        return id;
    }

    template <class Owner, class Handler>
    ListenerId AddListener(Owner* owner, Handler handler, Replay replay = Replay::Yes) {
        const ListenerId id = Event<T&>::AddListener(owner, handler);
        if (replay == Replay::Yes) ForEachExisting(this->Bind(owner, handler));
        return id;
    }

protected:
    void ForEachExisting(const typename Event<T&>::Callback& callback) const {
        if (!existing) return;
        for (const Ref<T>& item : existing()) {
            if (item) callback(*item);
        }
    }

    std::function<std::vector<Ref<T>>()> existing;
};

/// Replays one remembered thing. Raising the event does not change which.
template <class T>
class ExistingEvent final : public ReplayingEvent<T> {
public:
    /// Remembers `value` without raising the event.
    void SetExisting(T& value) {
        this->existing = [value = Ref<T>(value)] { return std::vector{value}; };
    }
};

/// Replays what a collection holds at the moment that a listener is added.
template <class T>
class ExistingListEvent final : public ReplayingEvent<T> {
public:
    /// Remembers how to list the collection, and raises the event for each thing now in it.
    void SetExisting(std::function<std::vector<Ref<T>>()> list) {
        this->existing = std::move(list);
        this->ForEachExisting([this](T& item) { this->Raise(item); });
    }
};

}  // namespace Vorn
