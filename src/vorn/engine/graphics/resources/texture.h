#pragma once

#include <deque>
#include <memory>

#include "vorn/engine/core/scene/world.h"
#include "vorn/engine/graphics/resources/image.h"
#include "vorn/engine/graphics/resources/resource.h"

namespace Vorn::Engine {

/// A picture that a material can show, with (0, 0) at the bottom left. Shared through `std::shared_ptr`.
class Texture : public Resource {
public:
    bool repeats = false;  ///< Whether it tiles beyond its edges, rather than stretching them.

    virtual PixelSize Size() const = 0;
};

/// A texture whose pixels are in memory, where they can be read and changed at any time. It is drawn with mipmaps.
class ImageTexture final : public Texture {
public:
    explicit ImageTexture(Image image) : image(std::move(image)) {}

    PixelSize Size() const override { return image.Size(); }
    const Image& Pixels() const { return image; }

    /// For changing or replacing the pixels. Ask anew for each change.
    Image& Edit() {
        Revise();
        return image;
    }

private:
    Image image;
};

/// A texture that cameras draw into, with depth and anti-aliasing. Its pixels exist only on the graphics device, and
/// are clear until something is drawn.
class RenderTexture final : public Texture {
public:
    /// Throws unless both sides are positive.
    explicit RenderTexture(PixelSize size);

    PixelSize Size() const override { return size; }

    /// Waits for the device and fetches the picture. Without a device it is clear.
    Image Read() const;

private:
    PixelSize size;
};

/// Lends render textures, so that passing needs do not allocate on the device each time.
class RenderTexturePool final : public Service {
public:
    /// The texture may still hold an earlier picture. It is free again when the last pointer to it is dropped.
    std::shared_ptr<RenderTexture> Take(PixelSize size);

private:
    std::deque<std::shared_ptr<RenderTexture>> textures;
};

}  // namespace Vorn::Engine
