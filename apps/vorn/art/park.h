#pragma once

#include "vorn/engine/core/fwd.h"

namespace Vorn::App::Art {

/// The plaza's paving is level with the origin, and clear to within a metre and a half of its rim.
inline constexpr float PlazaRadius = 9;

/// A meadow with trees, hills and clouds, which leaves room for the plaza.
void BuildLandscape(SceneObject& root);

/// Round paving with benches and lamps, and a sculpture beyond its far end.
void BuildPlaza(SceneObject& root);

/// Adds both, as every scene does.
void AddPark(Scene& scene);

}  // namespace Vorn::App::Art
