#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// A 128-bit identifier; all zero by default.
struct Guid {
    /// In memory order: the first three groups of the text form little-endian, the last two as written.
    std::array<std::uint8_t, 16> bytes{};

    /// A random one (version 4), from the secure source.
    static Guid New();

    /// Reads 32 hexadecimal digits, with or without the 8-4-4-4-12 hyphens, optionally in braces or parentheses.
    static std::optional<Guid> Parse(std::string_view text);

    /// Lower case, with hyphens.
    std::string ToString() const;

    /// This with the bits that name its version and the standard variant.
    Guid WithVersion(int version) const;

    auto operator<=>(const Guid&) const = default;
};

}  // namespace Vorn::Engine
