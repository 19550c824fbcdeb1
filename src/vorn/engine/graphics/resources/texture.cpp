/*
 * Reads render textures back into images and reuses them through a pool. Nothing is handed back
 * explicitly: a texture is spare again once its last user lets go.
 */
#include "vorn/engine/graphics/resources/texture.h"

#include "vorn/engine/graphics/graphics_device.h"

namespace Vorn::Engine {
namespace {

constexpr std::ptrdiff_t MaxSpareTextures = 4;

// The one pointer left is the pool's own. A copy taken while looking would hide a spare texture.
bool IsSpare(const std::shared_ptr<RenderTexture>& texture) {
    return texture.use_count() == 1;
}

}  // namespace

RenderTexture::RenderTexture(PixelSize size) : size(size) {
    if (size.width <= 0 || size.height <= 0) throw std::invalid_argument("A render texture needs a positive size.");
}

Image RenderTexture::Read() const {
    auto* device = World::Current().FindService<IGraphicsDevice>();
    // Without a device the picture is clear, but has the right size.
    return device ? device->Read(*this) : Image(size);
}

std::shared_ptr<RenderTexture> RenderTexturePool::Take(PixelSize size) {
    for (const auto& texture : textures) {
        if (IsSpare(texture) && texture->Size() == size) return texture;
    }
    // Reached only when no spare one fits. Drops the earliest added until four are left, while
    // those in use stay.
    while (std::ranges::count_if(textures, IsSpare) > MaxSpareTextures) {
        textures.erase(std::ranges::find_if(textures, IsSpare));
    }
    return textures.emplace_back(std::make_shared<RenderTexture>(size));
}

}  // namespace Vorn::Engine
