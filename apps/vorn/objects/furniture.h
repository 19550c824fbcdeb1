#pragma once

// What the scenes are furnished with. Each piece stands on the ground at `place`, and faces a visitor who looks along
// +z.

#include "apps/vorn/art/widgets.h"
#include "vorn/engine/core/core.h"

namespace Vorn::App {

/// Where the top of every table is.
inline constexpr float TableHeight = 0.85F;

/// Adds a child at a local position.
SceneObject& AddAt(SceneObject& parent, std::string name, const Vector3& place, const Builder& build = {});

/// Makes a box of the object's own space solid.
void AddSolidBox(SceneObject& object, const Vector3& size, const Vector3& center = {});

/// `size` is the width and depth of its top, which is solid.
SceneObject& AddTable(SceneObject& parent, const Vector3& place, const Vector2& size);

/// A name and a hint on the front edge of a table that is `depth` deep, `x` from its middle.
void AddTableLabel(SceneObject& table, float x, float depth, std::string name, std::string hint);

/// A panel on two posts that can be pointed at, turned towards the origin. `place` is the panel's middle. It is laid
/// out in `metres` and shown at twice that, to be read from a few steps away. Returns the panel.
SceneObject& AddBoard(SceneObject& parent, std::string name, const Vector3& place, const Vector2& metres);

/// A board that says what a scene shows and what to do there.
SceneObject& AddGuide(SceneObject& parent, const Vector3& place, std::string title, std::string text);

}  // namespace Vorn::App
