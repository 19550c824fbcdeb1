#pragma once

// What nearly every component needs: the scene graph, events, time, math and the log.

#include "vorn/engine/core/math/math.h"
#include "vorn/engine/core/scene/component.h"
#include "vorn/engine/core/scene/event.h"
#include "vorn/engine/core/scene/object_template.h"
#include "vorn/engine/core/scene/ref.h"
#include "vorn/engine/core/scene/scene_object.h"
#include "vorn/engine/core/scene/world.h"
#include "vorn/engine/core/system/log.h"
