#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// Thrown when something is used that was never set or has been destroyed.
class DestroyedObjectError : public std::logic_error {
public:
    DestroyedObjectError();
};

/// Expires when what it was taken from is destroyed.
using Lifeline = std::weak_ptr<const void>;

/// The base of everything whose end a `Ref` can notice.
class Trackable {
public:
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    bool IsDestroyed() const { return life == nullptr; }
    Lifeline GetLifeline() const { return life; }

protected:
    Trackable();

    /// Empties every `Ref` to this ahead of the destructor, for things whose memory outlasts them.
    void MarkDestroyed() { life.reset(); }

private:
    std::shared_ptr<const void> life;
};

/// A lifeline that never expires.
Lifeline EndlessLifeline();

/// The lifeline of `target`, which may be seen through an interface. What is not `Trackable` never expires.
template <class T>
Lifeline LifelineOf(const T& target) {
    if constexpr (std::derived_from<T, Trackable>) {
        return target.GetLifeline();
    } else if constexpr (std::is_polymorphic_v<T>) {
        const auto* trackable = dynamic_cast<const Trackable*>(&target);
        return trackable ? trackable->GetLifeline() : EndlessLifeline();
    } else {
        return EndlessLifeline();
    }
}

/// A handle to an object, transform, component or service, or to one of their interfaces. It does not own its
/// target, and reads as empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target(target), lifeline(target ? LifelineOf(*target) : Lifeline()) {}
    Ref(T& target) : Ref(&target) {}

    template <class U>
    Ref(const Ref<U>& other) requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) : Ref(other.Get()) {}

    /// The target, or null. Keep the pointer no longer than the current callback.
    T* Get() const { return lifeline.expired() ? nullptr : target; }
    explicit operator bool() const { return Get() != nullptr; }

    /// Throws `DestroyedObjectError` when empty.
    T& operator*() const {
        if (!*this) throw DestroyedObjectError();
        return *target;
    }
    T* operator->() const { return &**this; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    T* target = nullptr;
    Lifeline lifeline;
};

}  // namespace Vorn::Engine
