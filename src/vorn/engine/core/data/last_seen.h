#pragma once

#include <optional>
#include <utility>

namespace Vorn::Engine {

/// The last value seen of something that is read again and again, such as a property at every room update, so that
/// what it asks for is done only when it changes:
///
///     LastSeen<std::string> iceServers;
///     if (const auto text = room["ice-servers"]; text && iceServers.Changed(*text)) Read(*text);
///
/// `Changed` notes the new value before the caller acts on it. A bad value, which fails as it is read, is thus reported
/// once, when it comes, and not again at every update that still holds it.
template <class T>
class LastSeen {
public:
    /// Whether `value` is the first seen, or differs from the last; either way it is the last from now on.
    template <class U>
    bool Changed(U&& value) {
        if (last && *last == value) return false;
        last.emplace(std::forward<U>(value));
        return true;
    }

private:
    std::optional<T> last;
};

}  // namespace Vorn::Engine
