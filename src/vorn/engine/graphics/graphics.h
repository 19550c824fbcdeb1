#pragma once

// What code that builds visible things needs: shapes, materials, renderers, cameras and the sky.

#include "vorn/engine/graphics/renderers/line_renderer.h"
#include "vorn/engine/graphics/renderers/mesh_renderer.h"
#include "vorn/engine/graphics/renderers/particle_system.h"
#include "vorn/engine/graphics/renderers/skinned_mesh_renderer.h"
#include "vorn/engine/graphics/resources/primitives.h"
#include "vorn/engine/graphics/resources/texture.h"
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/engine/graphics/view/stage.h"
