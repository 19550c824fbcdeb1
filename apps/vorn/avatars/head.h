#pragma once

#include "vorn/engine/graphics/resources/material.h"
#include "vorn/samples/social/avatar/textured_avatar.h"

namespace Vorn::App {

/// The local avatar's head is moved to this layer, which the player's own camera leaves out.
inline constexpr int OwnHeadLayer = Layers::FirstFree;

/// Makes `root` an avatar with a skin, known to peers by the object's name. Its voice comes from `head`, whose origin
/// is at the eyes, and around which others see waves while it speaks, its name, and a sign while it cannot be heard.
Samples::TexturedAvatar& MakeAvatar(SceneObject& root, SceneObject& head);

}  // namespace Vorn::App
