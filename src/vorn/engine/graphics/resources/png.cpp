/*
 * Converts between images and PNG bytes with libspng, turning the rows over both ways because an
 * image starts at the bottom. Decoding answers damaged or oversized data with nothing, whereas
 * encoding and saving throw.
 */
#include "vorn/engine/graphics/resources/png.h"

#include <fstream>
#include <memory>

#include <fmt/core.h>
#include <spng.h>

#include "vorn/engine/core/data/c_handle.h"

namespace Vorn::Engine {
namespace {

using Codec = CHandle<spng_ctx, spng_ctx_free>;

/// Bounds what text and colour profiles may unpack to.
constexpr std::size_t MaxChunkBytes = 16 << 20;

// The handle owns the context, so it is freed on early returns and exceptions too.
Codec MakeCodec(int flags) {
    Codec codec(spng_ctx_new(flags));
    if (!codec) throw std::bad_alloc();
    return codec;
}

/// A PNG's first row is the top one.
Image UpsideDown(Image image) {
    // Stops in the middle: of 5 rows, 0 and 4 then 1 and 3 change places, and 2 stays.
    for (int low = 0, high = image.Size().height - 1; low < high; ++low, --high) {
        std::ranges::swap_ranges(image.Row(low), image.Row(high));
    }
    return image;
}

// The encoder hands over its output piece by piece, with the target's address as the second
// argument. Zero tells it to go on.
int Append(spng_ctx* /*codec*/, void* png, void* data, std::size_t size) {
    const ByteView bytes(static_cast<const std::uint8_t*>(data), size);
    std::ranges::copy(bytes, std::back_inserter(*static_cast<Bytes*>(png)));
    return 0;
}

}  // namespace

std::optional<Image> DecodePng(ByteView png) {
    const auto codec = MakeCodec(0);
    // Must come before the header is read, which then fails for larger sides. That keeps the
    // allocation below to 4096 * 4096 * 4 bytes, or 64 MiB, whatever the header claims.
    spng_set_image_limits(codec.get(), MaxPngSide, MaxPngSide);
    spng_set_chunk_limits(codec.get(), MaxChunkBytes, MaxChunkBytes);
    spng_ihdr header{};
    if (spng_set_png_buffer(codec.get(), png.data(), png.size()) != 0) return std::nullopt;
    if (spng_get_ihdr(codec.get(), &header) != 0) return std::nullopt;

    Image image({static_cast<int>(header.width), static_cast<int>(header.height)});
    const auto pixels = image.Data();
    // Asking for RGBA8 converts each kind of PNG to the image's four bytes a pixel, and the flag
    // applies transparency that is stored apart from the pixels.
    if (spng_decode_image(codec.get(), pixels.data(), pixels.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
        return std::nullopt;
    }
    return UpsideDown(std::move(image));
}

Bytes EncodePng(const Image& image) {
    const auto check = [](int error) {
        if (error != 0) throw std::runtime_error(fmt::format("Cannot encode a PNG: {}.", spng_strerror(error)));
    };
    const auto kind = image.Format() == PixelFormat::Rgba ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_GRAYSCALE;
    spng_ihdr header{.width = static_cast<std::uint32_t>(image.Size().width),
                     .height = static_cast<std::uint32_t>(image.Size().height),
                     .bit_depth = 8,
                     .color_type = static_cast<std::uint8_t>(kind)};
    // Declared before the codec, which keeps its address, so that it outlives it.
    Bytes png;
    const auto codec = MakeCodec(SPNG_CTX_ENCODER);
    check(spng_set_png_stream(codec.get(), Append, &png));
    check(spng_set_ihdr(codec.get(), &header));
    // Works on a copy, so the caller's image keeps its row order.
    const Image rows = UpsideDown(image);
    // The pixels are passed in the header's own format, so four bytes or one must match the colour
    // type chosen above. Finalizing writes the end of the file.
    check(spng_encode_image(codec.get(), rows.Data().data(), rows.Data().size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE));
    return png;
}

void SavePng(const Image& image, const std::filesystem::path& file) {
    // Encoded before the file is opened, so that a failure here leaves an existing file as it was.
    const Bytes png = EncodePng(image);
    std::ofstream out(file, std::ios::binary);
    out << AsText(png);
    // Closing flushes what is still buffered, so the check after it also catches a late failure
    // such as a full disk.
    out.close();
    if (!out) throw std::runtime_error(fmt::format("Cannot write the picture to {}.", file.string()));
}

}  // namespace Vorn::Engine
