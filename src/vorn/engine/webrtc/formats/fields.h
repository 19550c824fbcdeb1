#pragma once

// What the text formats have in common.

#include <algorithm>
#include <string_view>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine::Fields {

/// Removes and returns what stands before the first `separator`, which goes too; all of `text` if there is none.
inline std::string_view Take(std::string_view& text, char separator = ' ') {
    const auto field = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(field.size() + 1, text.size()));
    return field;
}

/// Removes `prefix` if `text` begins with it, and tells whether it did.
inline bool Skip(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

/// Whether `text` is from `shortest` to `longest` ASCII letters, digits and characters of `others`.
inline bool IsWord(std::string_view text, std::string_view others, std::size_t shortest, std::size_t longest) {
    const auto allowed = [others](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               others.find(c) != std::string_view::npos;
    };
    return text.size() >= shortest && text.size() <= longest && std::ranges::all_of(text, allowed);
}

/// Whether `text` could be a host name or an IP address.
inline bool IsHost(std::string_view text) {
    return IsWord(text, ".-_:", 1, 253);
}

}  // namespace Vorn::Engine::Fields
