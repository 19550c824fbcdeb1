/*
 * Holds a colour as four floats whose arithmetic works on every channel, alpha included. Nothing
 * is clamped, so sums and differences can leave the 0 to 1 range.
 */
#pragma once

#include <cstdint>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// An sRGB colour with straight alpha, each channel from 0 to 1. White by default.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    /// From 0xRRGGBB.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
        // The shift binds before the mask: 0xFF8000 shifted by 16, 8 and 0 leaves 255, 128 and 0,
        // which become 1, about 0.502 and 0.
        const auto channel = [rgb](int shift) { return static_cast<float>(rgb >> shift & 0xFF) / 255; };
        return {channel(16), channel(8), channel(0), alpha};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator+(const Color& other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    constexpr Color operator-(const Color& other) const { return {r - other.r, g - other.g, b - other.b, a - other.a}; }
    constexpr Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    // Alpha is scaled too, so `White * 0.5F` is half transparent.
    constexpr Color operator*(float factor) const { return *this * Color{factor, factor, factor, factor}; }
};

namespace Colors {

inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};

}  // namespace Colors

}  // namespace Vorn::Engine
