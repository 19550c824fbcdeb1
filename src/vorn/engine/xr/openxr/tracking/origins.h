#pragma once

#include "vorn/engine/xr/openxr/openxr_api.h"

namespace Vorn::Engine::OpenXR {

/// The floor origin is the runtime's stage, if it has one, and is the first choice. The device origin is its local
/// space, moved to wherever the head was at the last recentring. Changes take effect with the next frame, so that all
/// the poses of one frame share a space.
class Origins final : public IXRInputSubsystem {
public:
    explicit Origins(XrSession session);

    TrackingOrigin Origin() const override { return origin; }
    bool Supports(TrackingOrigin wanted) const override;
    bool TrySetOrigin(TrackingOrigin wanted) override;
    /// Moves the device origin as soon as the head is tracked. The floor's is the play area's, and stays.
    bool TryRecenter() override;

    /// Notes when the user recentres by the runtime's own means.
    void Follow(const XrEventDataBuffer& event);

    /// Applies the changes that are due, and gives the tracking space of the frame that shows at `time`.
    Frame BeginFrame(XrTime time);

    std::optional<XRNodeState> LocateHead(const Frame& frame) const;

private:
    Space CreateSpace(XrReferenceSpaceType type, const XrPosef& pose = IdentityPose) const;
    void Recenter(XrTime time);

    XrSession session;
    Space head;
    Space local;
    Space stage;       ///< Null if the runtime has none.
    Space recentered;  ///< Null while the device origin is the local space itself.
    TrackingOrigin origin = TrackingOrigin::Device;
    bool recenterWanted = false;
    std::optional<XrTime> localMovesAt;
};

}  // namespace Vorn::Engine::OpenXR
