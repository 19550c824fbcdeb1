/*
 * Makes, reads and writes identifiers. Reading and writing walk the same table from text order to
 * memory order, so the one undoes the other, and hyphens fall before the same bytes in both.
 */
#include "vorn/engine/core/data/guid.h"

#include "vorn/engine/core/data/parse_integer.h"
#include "vorn/engine/core/data/random.h"
#include "vorn/engine/core/data/text.h"

namespace Vorn::Engine {
namespace {

/// The byte that each pair of digits stands for.
constexpr std::array<std::size_t, 16> TextOrder{3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

// Takes an index into memory, not into the text: the second group is written from byte 5 down to
// 4, so it starts at 5.
constexpr bool StartsGroup(std::size_t byte) {
    return byte == 5 || byte == 7 || byte == 8 || byte == 10;
}

std::string_view WithoutBrackets(std::string_view text) {
    const bool bracketed =
        (text.starts_with('{') && text.ends_with('}')) || (text.starts_with('(') && text.ends_with(')'));
    return bracketed ? text.substr(1, text.size() - 2) : text;
}

}  // namespace

Guid Guid::New() {
    Guid guid;
    Random::SecureFill(guid.bytes);
    return guid.WithVersion(4);
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    text = WithoutBrackets(Trim(text));
    const bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) return std::nullopt;

    // The length checked above keeps `at` in bounds: 16 pairs and 4 hyphens are 36 characters.
    // Text starting 00112233 fills bytes 3 to 0, so memory starts 33 22 11 00.
    Guid guid;
    const char* at = text.data();
    for (const std::size_t byte : TextOrder) {
        if (hyphenated && StartsGroup(byte) && *at++ != '-') return std::nullopt;
        const auto value = ParseInteger<std::uint8_t>({at, 2}, 16);
        if (!value) return std::nullopt;
        guid.bytes[byte] = *value;
        at += 2;
    }
    return guid;
}

std::string Guid::ToString() const {
    std::string text;
    for (const std::size_t byte : TextOrder) {
        if (StartsGroup(byte)) text += '-';
        text += ToHex({&bytes[byte], 1});
    }
    return text;
}

Guid Guid::WithVersion(int version) const {
    Guid guid = *this;
    // The third group is little-endian, so its first digit is the high half of byte 7: for version
    // 4, 0xAB becomes 0x4B.
    guid.bytes[7] = static_cast<std::uint8_t>((bytes[7] & 0x0F) | version << 4);
    guid.bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return guid;
}

}  // namespace Vorn::Engine
