#pragma once

#include "vorn/samples/social/avatar/textured_avatar.h"

namespace Vorn::App {

/// Makes `root` an avatar with a skin, known to peers by the object's name. Its voice comes from `head`, whose origin
/// is at the eyes, and around which others see waves while it speaks, its name, and a sign while it cannot be heard.
Samples::TexturedAvatar& MakeAvatar(SceneObject& root, SceneObject& head);

}  // namespace Vorn::App
