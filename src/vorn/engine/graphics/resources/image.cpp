/*
 * Stores and reads pixels of four bytes or one in a single block without padding. Pixel and row
 * access goes through Offset, which holds the bounds check, and colours are written through
 * ToBytes, of which an alpha image keeps only the last byte.
 */
#include "vorn/engine/graphics/resources/image.h"

#include <cmath>

#include "vorn/engine/core/math/math.h"

namespace Vorn::Engine {
namespace {

std::array<std::uint8_t, 4> ToBytes(const Color& color) {
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128, where a plain cast would give 127.
    const auto byte = [](float channel) { return static_cast<std::uint8_t>(std::lround(Lerp(0.0F, 255.0F, channel))); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

}  // namespace

Image::Image(PixelSize size, const Color& fill, PixelFormat format) : size(size), format(format) {
    if (size.width < 0 || size.height < 0) throw std::invalid_argument("An image cannot have a negative size.");
    data.resize(PixelBytes() * size.width * size.height);
    if (fill == Colors::Clear) return;
    const auto bytes = ToBytes(fill);
    // The last four bytes are the whole colour, the last one is its alpha.
    const auto pixel = std::span(bytes).last(PixelBytes());
    // Each copy returns where it stopped, which is the next pixel. The data holds whole pixels, so
    // this meets the end exactly.
    for (auto out = data.begin(); out != data.end();) out = std::ranges::copy(pixel, out).out;
}

Color Image::At(int x, int y) const {
    const auto channel = [&, offset = Offset(x, y)](int index) {
        return static_cast<float>(data[offset + index]) / 255;
    };
    if (format == PixelFormat::Alpha) return Colors::White.WithAlpha(channel(0));
    return {channel(0), channel(1), channel(2), channel(3)};
}

void Image::Set(int x, int y, const Color& color) {
    const auto bytes = ToBytes(color);
    std::ranges::copy(std::span(bytes).last(PixelBytes()), &data[Offset(x, y)]);
}

ByteView Image::Row(int y) const {
    // Offset checks column 0 too, so a row of an image without width throws.
    return Data().subspan(Offset(0, y), PixelBytes() * size.width);
}

ByteSpan Image::Row(int y) {
    return Data().subspan(Offset(0, y), PixelBytes() * size.width);
}

std::size_t Image::Offset(int x, int y) const {
    if (x < 0 || x >= size.width || y < 0 || y >= size.height)
        throw std::out_of_range("A pixel lies outside its image.");
    // Widened before multiplying, so that large images do not overflow an int. In an RGBA image 4
    // wide, pixel (2, 1) starts at (1 * 4 + 2) * 4 = 24.
    return (static_cast<std::size_t>(y) * size.width + x) * PixelBytes();
}

}  // namespace Vorn::Engine
