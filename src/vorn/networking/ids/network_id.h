#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "vorn/engine/core/data/bytes.h"

namespace Vorn::Messaging {

/// The address of a network object, the same on every peer that has a copy of it. 0/0 by default.
struct NetworkId {
    static constexpr std::size_t Size = 8;  ///< Of the binary form: `a`, then `b`, little-endian.

    std::uint32_t a = 0;
    std::uint32_t b = 0;

    constexpr NetworkId() = default;
    constexpr explicit NetworkId(std::uint32_t b) : b(b) {}
    constexpr NetworkId(std::uint32_t a, std::uint32_t b) : a(a), b(b) {}

    /// Reads the binary form. Throws if it lies outside `bytes`.
    NetworkId(ByteView bytes, std::size_t offset)
        : a(ReadNumber<std::uint32_t>(bytes, offset)), b(ReadNumber<std::uint32_t>(bytes, offset + 4)) {}

    /// A fresh random id.
    static NetworkId Unique();

    /// Reads one 64-bit hexadecimal number, dashes aside, whose high half is `a`. No text gives 0/0; so does a bad
    /// one, which is logged.
    ///
    /// This is not the inverse of `ToString`: the halves come back exchanged. Peers that share an id as text must all
    /// use the value read back, the writer included.
    static NetworkId Parse(std::optional<std::string_view> text);

    /// As `Parse`, for text from a peer that changes at will: a bad one gives nothing, and the caller counts it.
    static std::optional<NetworkId> TryParse(std::string_view text);

    /// `b`, a dash and `a`, each as eight lower-case hexadecimal digits.
    std::array<char, 17> ToChars() const;
    std::string ToString() const;

    void ToBytes(ByteSpan bytes, std::size_t offset) const {
        WriteNumber<std::uint32_t>(bytes, offset, a);
        WriteNumber<std::uint32_t>(bytes, offset + 4, b);
    }

    constexpr bool Valid() const { return b != 0; }
    constexpr explicit operator bool() const { return a != 0 || b != 0; }
    constexpr bool operator==(const NetworkId&) const = default;
};
BOOST_DESCRIBE_STRUCT(NetworkId, (), (a, b))

}  // namespace Vorn::Messaging

namespace Vorn::Messaging {

/// Drawn at random once a process, so that nobody who sends ids can tell which of them share a bucket.
std::uint64_t IdHashKey() noexcept;

}  // namespace Vorn::Messaging

/// Of both halves, mixed with a key of the process: ids come from peers, and ids that share a half, or that someone
/// chose to collide, must not make every look-up a walk.
template <>
struct std::hash<Vorn::Messaging::NetworkId> {
    std::size_t operator()(Vorn::Messaging::NetworkId id) const noexcept {
        std::uint64_t x = (std::uint64_t{id.a} << 32 | id.b) ^ Vorn::Messaging::IdHashKey();
        x = (x ^ x >> 30) * 0xbf58476d1ce4e5b9;
        x = (x ^ x >> 27) * 0x94d049bb133111eb;
        return static_cast<std::size_t>(x ^ x >> 31);
    }
};
