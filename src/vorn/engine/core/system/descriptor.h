#pragma once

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

}  // namespace Vorn::Engine
