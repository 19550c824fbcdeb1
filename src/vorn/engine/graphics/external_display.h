#pragma once

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

class RenderTexture;

/// A service that shows the main camera somewhere else than in the window, such as in a headset.
class IExternalDisplay {
public:
    virtual ~IExternalDisplay() = default;

    /// Whether it is showing, or waiting to show. The host then does not pause when its window is in the background.
    virtual bool NeedsFrames() const = 0;

    /// Whether it waits for its display in each frame. The host then does not wait.
    virtual bool PacesFrames() const = 0;

    /// What it drew in this frame, for the window to show. With null the window draws the main camera itself.
    virtual const RenderTexture* LatestPicture() const = 0;
};

}  // namespace Vorn::Engine
