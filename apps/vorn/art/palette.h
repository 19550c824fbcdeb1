#pragma once

#include "vorn/engine/core/math/color.h"

/// The colours that the application's art shares.
namespace Vorn::App::Palette {

// Scenery and things.
inline constexpr Color Grass = Color::Hex(0x86B565);
inline constexpr Color Leaf = Color::Hex(0x69AB5B);
inline constexpr Color Pine = Color::Hex(0x3F8766);
inline constexpr Color Blossom = Color::Hex(0xF4B3C2);
inline constexpr Color Bark = Color::Hex(0x84644A);
inline constexpr Color Wood = Color::Hex(0xCF9C66);
inline constexpr Color Sand = Color::Hex(0xE4D9C6);
inline constexpr Color Stone = Color::Hex(0xF4F0E8);
inline constexpr Color Slate = Color::Hex(0x3F4A5C);
inline constexpr Color Teal = Color::Hex(0x35B0AB);
inline constexpr Color Coral = Color::Hex(0xF0735A);
inline constexpr Color Gold = Color::Hex(0xF7C548);

// The surfaces of menus and signs, from the back to the front.
inline constexpr Color Field = Color::Hex(0x0D1016);  ///< Sunk into a panel: typed text, missing pictures.
inline constexpr Color Panel = Color::Hex(0x171B24);
inline constexpr Color Card = Color::Hex(0x222834);
inline constexpr Color Control = Color::Hex(0x353E50);

inline constexpr Color Text = Color::Hex(0xF2F5FA);
inline constexpr Color MutedText = Color::Hex(0x9FAABD);

inline constexpr Color Accent = Color::Hex(0x3568DC);       ///< Behind text: the thing to do next.
inline constexpr Color Highlight = Color::Hex(0x86B0FF);    ///< The accent, as text or an icon.
inline constexpr Color Destructive = Color::Hex(0xA83A45);  ///< Behind text: leaving, or a failure.

// For icons and text that report a state.
inline constexpr Color Good = Color::Hex(0x4CD394);
inline constexpr Color Warning = Color::Hex(0xF5B544);
inline constexpr Color Bad = Color::Hex(0xFF6B72);

}  // namespace Vorn::App::Palette
