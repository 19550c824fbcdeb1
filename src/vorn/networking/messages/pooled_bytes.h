#pragma once

#include <memory>
#include <utility>

#include "vorn/engine/core/data/bytes.h"

namespace Vorn::Networking {

/// An array on loan from the process's one pool of byte arrays, to which it returns when this is destroyed or
/// replaced. It may be longer than was asked and holds whatever its last user left in it. Any thread may rent or
/// return.
class PooledBytes {
public:
    PooledBytes() = default;
    explicit PooledBytes(std::size_t atLeast);
    PooledBytes(PooledBytes&& other) noexcept : array(std::move(other.array)), length(std::exchange(other.length, 0)) {}
    PooledBytes& operator=(PooledBytes other) noexcept {
        std::swap(array, other.array);
        std::swap(length, other.length);
        return *this;
    }
    ~PooledBytes() {
        if (array) Return();
    }

    std::uint8_t* data() const { return array.get(); }
    std::size_t size() const { return length; }
    ByteSpan Span() const { return {data(), size()}; }

private:
    void Return() noexcept;

    std::unique_ptr<std::uint8_t[]> array;
    std::size_t length = 0;
};

}  // namespace Vorn::Networking
