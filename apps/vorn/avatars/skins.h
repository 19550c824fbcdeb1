#pragma once

#include "vorn/avatars/catalogues/avatar_texture_catalogue.h"
#include "vorn/engine/graphics/resources/material.h"
#include "vorn/engine/graphics/resources/mesh.h"

namespace Vorn::App {

/// Twelve animals, made once for each world. Each skin is a square portrait, so a chooser can show it as it is, and the
/// avatars take their faces and all their colours from that picture.
const std::shared_ptr<const Avatars::AvatarTextureCatalogue>& Skins();

/// A material that wears the first skin.
std::shared_ptr<Material> SkinMaterial();

/// The plain colours that every skin has.
enum class Swatch { Fur, Muzzle, Ear, InnerEar, Shirt, Scarf, White };

/// `shape` in one colour of whichever skin is worn.
MeshData Dyed(const MeshData& shape, Swatch swatch);

/// The texture coordinates of a point of the face, which is the unit circle as seen from the front. Its rim is all fur.
Vector2 FaceUv(const Vector2& point);

}  // namespace Vorn::App
