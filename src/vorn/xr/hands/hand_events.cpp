/*
 * Turns repeated samples into edges by comparing each one with a single remembered flag.
 */
#include "vorn/xr/hands/hand_events.h"

#include <cmath>
#include <utility>

namespace Vorn::XR {

void ButtonEvent::Update(bool newvalue) {
    if (std::exchange(previousvalue, newvalue) != newvalue) Raise(newvalue);
}

void SwipeEvent::Update(float newvalue) {
    const bool outside = std::abs(newvalue) > DeadZone;
    // Samples of 0, 0.5, 0.6 and 0.1 trigger on 0.5 alone, and Value stays 0.5 until 0.1 clears
    // it.
    Trigger = outside && !cooldown;
    cooldown = outside;
    if (Trigger) Value = newvalue;
    if (!outside) Value = 0;
}

}  // namespace Vorn::XR
