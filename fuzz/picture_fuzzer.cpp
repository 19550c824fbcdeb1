// A room's preview picture, which is a PNG in base64. Every input is tried as that text, and also as a script whose
// lines are the chunks of a PNG, since a mutation of the file itself would rarely get past its checksums.

#include <zlib.h>

#include "fuzzing.h"
#include "script.h"
#include "vorn/engine/core/data/base64.h"
#include "vorn/engine/graphics/resources/png.h"

namespace Vorn::Fuzzing {
namespace {

constexpr std::size_t TypeSize = 4;

std::string BigEndian(std::uint32_t number) {
    std::array<std::uint8_t, sizeof number> bytes;
    WriteNumber<std::uint32_t, std::endian::big>(bytes, 0, number);
    return std::string(AsText(bytes));
}

std::string Deflated(ByteView data) {
    uLongf size = compressBound(data.size());
    Bytes deflated(size);
    compress2(deflated.data(), &size, data.data(), data.size(), Z_NO_COMPRESSION);
    return std::string(AsText(deflated).substr(0, size));
}

/// A line is the chunk's type and then its data, which for the pixels is not yet compressed.
std::string Chunk(std::string line) {
    line.resize(std::max(line.size(), TypeSize));
    if (line.starts_with("IDAT")) line = "IDAT" + Deflated(AsBytes(line).subspan(TypeSize));
    return BigEndian(line.size() - TypeSize) + line + BigEndian(crc32(0, AsBytes(line).data(), line.size()));
}

void TryBlob(std::string_view blob) {
    Bytes png;
    try {
        png = FromBase64(blob);
    } catch (const std::invalid_argument&) {
        return;
    }
    Require(FromBase64(ToBase64(png)) == png, "base64 reads back");
    if (const auto picture = DecodePng(png)) {
        const auto [width, height] = picture->Size();
        Require(std::min(width, height) > 0 && std::max(width, height) <= MaxPngSide, "a picture's size is bounded");
    }
}

}  // namespace

void Try(ByteView input) {
    TryBlob(AsText(input));
    std::string png = "\x89PNG\r\n\x1a\n";
    for (std::string_view script = AsText(input); !script.empty();) png += Chunk(Payload(Take(script, '\n')));
    TryBlob(ToBase64(AsBytes(png)));
}

}  // namespace Vorn::Fuzzing
