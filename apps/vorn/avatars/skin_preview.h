#pragma once

#include "vorn/samples/social/avatar/textured_avatar.h"

namespace Vorn::App {

/// Adds a small figure that wears whatever the local avatar wears. It is `height` high in its parent's units and
/// centred on its object, and it sways about facing -z, as a panel does.
Samples::TexturedAvatar& AddSkinPreview(SceneObject& parent, float height);

}  // namespace Vorn::App
