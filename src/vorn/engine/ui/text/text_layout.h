#pragma once

#include <string_view>
#include <vector>

#include "vorn/engine/ui/text/font.h"

namespace Vorn::Engine {

struct TextStyle {
    float size = 24;  ///< Of one em, in the rectangle's units.
    FontWeight weight = FontWeight::Regular;
    Vector2 alignment = Anchor::Left;
    float lineSpacing = 1.25F;  ///< From one base line to the next, in ems.

    /// Whether a long line goes on in the next one. It breaks at a space, or in a word that has none.
    bool wraps = true;
    /// Whether text that does not fit ends in "…", rather than being cut off.
    bool ellipsis = false;

    bool operator==(const TextStyle&) const = default;
};

struct PlacedCharacter {
    char32_t character;
    Vector2 pen;  ///< Its start on the base line.
};

/// Characters beyond so many are never shown, even if they take no room.
inline constexpr std::size_t MaxTextLength = 8192;

/// Sets UTF-8 text in `area`: as many whole lines as fit, and at least one. What is not UTF-8 shows as the
/// replacement character, a tab as a space, and control characters other than the line feed not at all.
std::vector<PlacedCharacter> LayOutText(std::string_view text, Font& font, const TextStyle& style, const Area& area);

}  // namespace Vorn::Engine
