#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using ByteSpan = std::span<std::uint8_t>;

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// Throws `std::out_of_range` unless `size` bytes at `offset` lie within `bytes`.
inline void RequireRange(ByteView bytes, std::size_t offset, std::size_t size) {
    if (offset > bytes.size() || size > bytes.size() - offset) {
        throw std::out_of_range("A field lies outside its buffer.");
    }
}

/// Reads an integer or float stored in the given byte order. Throws if it lies outside `bytes`.
template <class Number, std::endian order = std::endian::little>
Number ReadNumber(ByteView bytes, std::size_t offset = 0) {
    RequireRange(bytes, offset, sizeof(Number));
    std::array<std::uint8_t, sizeof(Number)> raw;
    std::copy_n(bytes.data() + offset, raw.size(), raw.data());
    if constexpr (order != std::endian::native) std::ranges::reverse(raw);
    return std::bit_cast<Number>(raw);
}

/// Stores an integer or float in the given byte order. Throws if it would lie outside `bytes`.
template <class Number, std::endian order = std::endian::little>
void WriteNumber(ByteSpan bytes, std::size_t offset, std::type_identity_t<Number> value) {
    RequireRange(bytes, offset, sizeof(Number));
    auto raw = std::bit_cast<std::array<std::uint8_t, sizeof(Number)>>(value);
    if constexpr (order != std::endian::native) std::ranges::reverse(raw);
    std::copy_n(raw.data(), raw.size(), bytes.data() + offset);
}

}  // namespace Vorn::Engine
