#pragma once

// The whole toolkit, for code that builds interfaces.

#include "vorn/engine/ui/canvas/canvas.h"
#include "vorn/engine/ui/canvas/graphic_ray_caster.h"
#include "vorn/engine/ui/canvas/images.h"
#include "vorn/engine/ui/controls/button.h"
#include "vorn/engine/ui/controls/scroll_view.h"
#include "vorn/engine/ui/controls/slider.h"
#include "vorn/engine/ui/controls/toggle.h"
#include "vorn/engine/ui/layout/layout_group.h"
#include "vorn/engine/ui/text/label.h"
