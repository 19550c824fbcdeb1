#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// Owns a file descriptor.
class Descriptor {
public:
    Descriptor() = default;
    /// Takes the result of a call that opens one. If that failed, throws a `std::system_error` that starts with
    /// `action`.
    Descriptor(int result, const char* action);
    Descriptor(Descriptor&& other) noexcept : number(std::exchange(other.number, -1)) {}
    Descriptor& operator=(Descriptor other) noexcept {
        std::swap(number, other.number);
        return *this;
    }
    ~Descriptor();

    int Number() const { return number; }

private:
    int number = -1;
};

/// Lets the process open as many descriptors as the system allows it (the soft limit becomes the hard one). Programs
/// that keep a descriptor for each peer call it at start-up, since the usual soft limit is a thousand.
void RaiseDescriptorLimit();

/// How many more descriptors the process may open now; nothing where that cannot be told.
std::optional<std::size_t> FreeDescriptors();

}  // namespace Vorn::Engine
