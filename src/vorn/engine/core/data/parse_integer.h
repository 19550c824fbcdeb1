#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// Nothing unless all of `text` is a number that fits. White space, a plus sign and "0x" are no part of a number.
template <std::integral T>
std::optional<T> ParseInteger(std::string_view text, int base = 10) {
    T value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, base);
    return result.ec == std::errc() && result.ptr == end ? std::optional(value) : std::nullopt;
}

}  // namespace Vorn::Engine
