#pragma once

#include "vorn/engine/core/math/color.h"
#include "vorn/engine/core/math/math.h"

namespace Vorn::Engine {

/// The sun, the sky and the air. The defaults are a fair afternoon.
struct Daylight {
    Vector3 towardsSun{-0.55F, 0.72F, -0.42F};  ///< Of any length.
    Color sunlight = Color::Hex(0xE6D9C2);      ///< What the sun adds to a white surface that faces it.
    Color skyLight = Color::Hex(0xA3B1C9);      ///< What a white surface gets from above, even in shadow.
    Color groundLight = Color::Hex(0x968F86);   ///< The same from below.

    Color zenith = Color::Hex(0x4A8BDB);
    Color horizon = Color::Hex(0xDCEAF4);  ///< Also the colour of the fog, and of all below the horizon.
    float fogDistance = 140;               ///< Where two thirds of a thing's colour are lost; 0 for no fog.

    float shadowDistance = 16;  ///< How far ahead of the viewer shadows reach; 0 for none.
};

}  // namespace Vorn::Engine
