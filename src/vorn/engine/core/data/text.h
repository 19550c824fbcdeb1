#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "vorn/engine/core/data/bytes.h"

namespace Vorn::Engine {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

/// Removes the first character from `text`, which must not be empty, and returns it. A sequence that is not UTF-8
/// gives `ReplacementCharacter`.
char32_t TakeCodePoint(std::string_view& text);

void AppendCodePoint(std::string& text, char32_t codePoint);

/// `text` with every sequence that is not UTF-8 replaced by `ReplacementCharacter`.
std::string ValidUtf8(std::string_view text);

/// `text` without the ASCII white space at its ends.
std::string_view Trim(std::string_view text);

/// These change ASCII letters only, whatever the locale.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

/// Two lower-case digits a byte.
std::string ToHex(ByteView bytes);

/// A type's name with its namespaces, joined by dots: "Vorn.Samples.Firework".
std::string FullTypeName(const std::type_info& type);

}  // namespace Vorn::Engine
