#pragma once

#include "vorn/engine/core/data/base64.h"
#include "vorn/engine/graphics/resources/png.h"
#include "vorn/engine/graphics/resources/texture.h"

namespace Vorn::Samples {

/// Holds a picture of a scene.
class SceneInfo final : public Component {
public:
    std::shared_ptr<ImageTexture> screenshot;

    /// The screenshot as the text of a room's "scene-image" blob; empty without one.
    std::string Base64Image() const { return screenshot ? ToBase64(EncodePng(screenshot->Pixels())) : std::string(); }
};

}  // namespace Vorn::Samples
