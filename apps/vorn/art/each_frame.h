#pragma once

// For widgets that mirror something which raises no event.

#include "apps/vorn/art/widgets.h"

namespace Vorn::App {

/// Calls `update` when the object is shown, and late in every frame while it is.
void EachFrame(SceneObject& object, Action update);

/// The same, to have a label show what `text` returns.
void KeepShowing(Label& label, std::function<std::string()> text);

}  // namespace Vorn::App
