#pragma once

#include "vorn/engine/core/fwd.h"

namespace Vorn::App {

/// Shows the player's notifications high in the view of `head`, in front of everything and only while there are any.
void AddNotificationBanner(SceneObject& head);

}  // namespace Vorn::App
