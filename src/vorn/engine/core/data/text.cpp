/*
 * Handles UTF-8 one code point at a time, and changes case, trims and formats text. Decoding
 * replaces malformed input instead of failing, and encoding relies on being given valid code
 * points.
 */
#include "vorn/engine/core/data/text.h"

#include <boost/core/demangle.hpp>
#include <fmt/format.h>

namespace Vorn::Engine {
namespace {

// Touches ASCII letters alone, so the bytes of longer UTF-8 sequences pass unchanged.
std::string ShiftLetters(std::string_view text, char from, char to) {
    std::string result(text);
    for (char& c : result) {
        if (c >= from && c < from + 26) c = static_cast<char>(c - from + to);
    }
    return result;
}

}  // namespace

// `text` must not be empty. A malformed sequence loses its lead and the bytes that fitted, but not
// the one that broke it: E2 82 41 gives one replacement character and then 'A'.
char32_t TakeCodePoint(std::string_view& text) {
    const auto lead = static_cast<std::uint8_t>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    if (lead < 0xC2 || lead > 0xF4) return ReplacementCharacter;

    // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
    std::uint8_t lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    std::uint8_t highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    // The leading ones of the lead count the bytes. E2 has three and keeps its low 4 bits, 2; with
    // 82 and AC this makes 0x20AC.
    const int length = std::countl_one(lead);
    char32_t codePoint = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        // The end of the text counts as a zero byte, which is below every allowed range, so a
        // cut-off sequence is malformed.
        const auto next = text.empty() ? std::uint8_t{0} : static_cast<std::uint8_t>(text.front());
        if (next < lowest || next > highest) return ReplacementCharacter;
        text.remove_prefix(1);
        codePoint = codePoint << 6 | (next & 0x3F);
        lowest = 0x80;
        highest = 0xBF;
    }
    return codePoint;
}

void AppendCodePoint(std::string& text, char32_t codePoint) {
    constexpr std::uint8_t leads[] = {0x00, 0xC0, 0xE0, 0xF0};
    // 0x20AC passes two of the three limits, so two bytes follow the lead: E2, then 82 and AC.
    const int following = (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= 0x10000);
    text += static_cast<char>(leads[following] | codePoint >> 6 * following);
    for (int i = following - 1; i >= 0; --i) text += static_cast<char>(0x80 | (codePoint >> 6 * i & 0x3F));
}

std::string ValidUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) AppendCodePoint(result, TakeCodePoint(text));
    return result;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view whiteSpace = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(whiteSpace);
    // Text of nothing but white space has to leave here, as `substr` would throw at `npos`.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

std::string ToLower(std::string_view text) {
    return ShiftLetters(text, 'A', 'a');
}

std::string ToUpper(std::string_view text) {
    return ShiftLetters(text, 'a', 'A');
}

std::string ToHex(ByteView bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

std::string FullTypeName(const std::type_info& type) {
    std::string name = boost::core::demangle(type.name());
    for (auto at = name.find("::"); at != std::string::npos; at = name.find("::", at)) name.replace(at, 2, ".");
    return name;
}

}  // namespace Vorn::Engine
