#pragma once

#include <filesystem>
#include <optional>

#include "vorn/engine/graphics/resources/image.h"

namespace Vorn::Engine {

/// Pictures come from peers, and a few bytes can describe a huge one.
inline constexpr int MaxPngSide = 4096;

/// Any kind of PNG, as RGBA. Nothing if it is damaged or has a side above `MaxPngSide`.
std::optional<Image> DecodePng(ByteView png);

/// An alpha image becomes a grey one. Throws if the image has no pixels.
Bytes EncodePng(const Image& image);

/// Throws if the file cannot be written.
void SavePng(const Image& image, const std::filesystem::path& file);

}  // namespace Vorn::Engine
