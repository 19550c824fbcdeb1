#pragma once

#include <memory>

#include "vorn/engine/core/math/color.h"
#include "vorn/engine/core/math/math.h"

namespace Vorn::Engine {

class Texture;

enum class Shading {
    Lit,    ///< By the sun and the sky, with shadows and fog.
    Unlit,  ///< Exactly the colour given.
    /// Unlit, with the texture's alpha as a signed distance that rises by 1 in 16 texels: the shape is where it is
    /// above 0.5, and its edge is one pixel soft at any size. For text and icons, with `Blending::Alpha`.
    DistanceField,
};

/// Only what is opaque writes depth and casts shadows; the rest is drawn after it, from far to near.
enum class Blending { Opaque, Alpha, Additive };

/// The look of a surface, whose colour is the product of `color`, the texture and the vertices' colours. Shared
/// through `std::shared_ptr`; a change shows in the next picture.
struct Material {
    Color color;
    std::shared_ptr<Texture> mainTexture;
    Vector2 tiling{1};  ///< Multiplies the texture coordinates.
    Shading shading = Shading::Lit;
    Blending blending = Blending::Opaque;
    float gloss = 0.25F;             ///< From 0 for chalk to 1 for glass.
    Color emission = Colors::Black;  ///< Light that a lit surface gives off by itself.
    bool twoSided = false;
    bool onTop = false;  ///< Drawn last, and hidden by nothing.
};

inline std::shared_ptr<Material> MakeMaterial(Material material = {}) {
    return std::make_shared<Material>(std::move(material));
}

}  // namespace Vorn::Engine
