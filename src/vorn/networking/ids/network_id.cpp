/*
 * Converts ids to and from text and draws the key that `std::hash` of an id mixes in.
 */
#include "vorn/networking/ids/network_id.h"

#include <random>

#include "vorn/engine/core/data/parse_integer.h"
#include "vorn/engine/core/data/text.h"
#include "vorn/engine/core/system/log.h"
#include "vorn/networking/ids/id_generator.h"

namespace Vorn::Messaging {

std::uint64_t IdHashKey() noexcept {
    // Two draws of 32 bits fill the key. It must stay fixed, or an id could not be found again in
    // a hash table.
    static const std::uint64_t key = [] {
        std::random_device device;
        return std::uint64_t{device()} << 32 | device();
    }();
    return key;
}

NetworkId NetworkId::Unique() {
    return IdGenerator::GenerateUnique();
}

NetworkId NetworkId::Parse(std::optional<std::string_view> text) {
    if (!text) return {};
    if (const auto id = TryParse(*text)) return *id;
    std::string undashed(*text);
    std::erase(undashed, '-');
    Log::Exception(std::invalid_argument("Invalid Network Id Format " + undashed));
    return {};
}

std::optional<NetworkId> NetworkId::TryParse(std::string_view text) {
    std::string undashed(text);
    std::erase(undashed, '-');
    // "12345678-9abcdef0" is read as 0x123456789abcdef0, so `a` is 0x12345678 and `b` is
    // 0x9abcdef0; `ToString` prints that id as "9abcdef0-12345678".
    const auto value = ParseInteger<std::uint64_t>(Trim(undashed), 16);
    if (!value) return std::nullopt;
    return NetworkId{static_cast<std::uint32_t>(*value >> 32), static_cast<std::uint32_t>(*value)};
}

std::array<char, 17> NetworkId::ToChars() const {
    std::array<char, 17> text;
    text[8] = '-';
    // Works from the lowest digit up, each half filling from its right end: for `b` = 0x1f, digit
    // 0 puts 'f' in text[7] and digit 1 puts '1' in text[6].
    for (int digit = 0; digit < 8; ++digit) {
        constexpr std::string_view hex = "0123456789abcdef";
        text[7 - digit] = hex[b >> 4 * digit & 0xF];
        text[16 - digit] = hex[a >> 4 * digit & 0xF];
    }
    return text;
}

std::string NetworkId::ToString() const {
    const auto text = ToChars();
    return {text.begin(), text.end()};
}

}  // namespace Vorn::Messaging
