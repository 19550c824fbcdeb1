#pragma once

#include "vorn/engine/core/math/color.h"

/// The colours of every menu and sign.
namespace Vorn::App::Palette {

// Surfaces, from the back to the front.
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
