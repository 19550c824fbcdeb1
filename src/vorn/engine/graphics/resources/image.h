#pragma once

#include "vorn/engine/core/data/bytes.h"
#include "vorn/engine/core/math/color.h"

namespace Vorn::Engine {

/// A size in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;

    float Aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
    bool operator==(const PixelSize&) const = default;
};

enum class PixelFormat {
    Rgba,   ///< Four bytes: sRGB with straight alpha.
    Alpha,  ///< One byte, such as coverage or distance. As a colour it is white with that alpha.
};

/// Pixels in memory, counted from the bottom left like texture coordinates and the mouse.
class Image {
public:
    Image() = default;

    /// Throws if a side is negative.
    explicit Image(PixelSize size, const Color& fill = Colors::Clear, PixelFormat format = PixelFormat::Rgba);

    PixelSize Size() const { return size; }
    PixelFormat Format() const { return format; }

    /// These throw `std::out_of_range` outside the image.
    Color At(int x, int y) const;
    void Set(int x, int y, const Color& color);
    ByteView Row(int y) const;
    ByteSpan Row(int y);

    /// All rows, the bottom one first, without padding.
    ByteView Data() const { return data; }
    ByteSpan Data() { return data; }

    bool operator==(const Image&) const = default;

private:
    std::size_t PixelBytes() const { return format == PixelFormat::Rgba ? 4 : 1; }
    std::size_t Offset(int x, int y) const;

    PixelSize size;
    PixelFormat format = PixelFormat::Rgba;
    Bytes data;
};

}  // namespace Vorn::Engine
