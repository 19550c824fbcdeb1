#pragma once

#include "vorn/engine/core/math/color.h"

/// The colours that the application's art shares.
namespace Vorn::App::Palette {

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

}  // namespace Vorn::App::Palette
