#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/engine/graphics/renderers/line_renderer.h"

namespace Vorn::XR {

/// An arc thrown forward while the primary button of a hand at or above this object is held, and drawn with the
/// object's line renderer. Letting go while it lands on a collider tagged `Tag` reports that point.
class TeleportRay final : public Component {
public:
    static constexpr const char* Tag = "Teleport";

    Event<const Vector3&> OnTeleport;

    float range = 8;    ///< The launch speed. The whole arc is one second of flight.
    float curve = 20;   ///< The downward acceleration.
    int segments = 50;  ///< The most points that the arc has.
    Color validColour{0, 1, 0, 0.4F};
    Color collisionColour{1, 1, 0, 0.4F};  ///< It passed through something, and found no target.
    Color invalidColour{1, 0, 0, 0.4F};

    Vector3 teleportLocation;            ///< The last valid target.
    bool teleportLocationValid = false;  ///< Whether the last arc ended on it.
    bool isTeleporting = false;

    void UpdateTeleport(bool teleporterActivation);
    void ComputeArc();

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    Ref<LineRenderer> renderer;
};

}  // namespace Vorn::XR
