/*
 * Chooses the space that a frame's poses are measured in: the stage for a floor origin, otherwise
 * the local space or the offset from it that recentring made. Wishes to recentre and the runtime's
 * own moves are only noted when they arrive; BeginFrame applies them, since both depend on the
 * frame's time.
 */
#include "vorn/engine/xr/openxr/tracking/origins.h"

#include <algorithm>

namespace Vorn::Engine::OpenXR {

Origins::Origins(XrSession session)
    : session(session),
      head(CreateSpace(XR_REFERENCE_SPACE_TYPE_VIEW)),
      local(CreateSpace(XR_REFERENCE_SPACE_TYPE_LOCAL)) {
    const auto types = List("list its spaces", XR_REFERENCE_SPACE_TYPE_VIEW, xrEnumerateReferenceSpaces, session);
    // Not every runtime has a stage. Without one the handle stays empty, and Supports refuses the
    // floor origin.
    if (std::ranges::count(types, XR_REFERENCE_SPACE_TYPE_STAGE) == 0) return;
    stage = CreateSpace(XR_REFERENCE_SPACE_TYPE_STAGE);
    origin = TrackingOrigin::Floor;
}

bool Origins::Supports(TrackingOrigin wanted) const {
    return wanted == TrackingOrigin::Device || (wanted == TrackingOrigin::Floor && stage);
}

bool Origins::TrySetOrigin(TrackingOrigin wanted) {
    if (!Supports(wanted)) return false;
    origin = wanted;
    return true;
}

bool Origins::TryRecenter() {
    recenterWanted = true;
    return true;
}

void Origins::Follow(const XrEventDataBuffer& event) {
    if (event.type != XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING) return;
    const auto change = ReadEvent<XrEventDataReferenceSpaceChangePending>(event);
    // The event comes ahead of the move, so its time is kept and our offset stays in use until a
    // frame reaches it.
    if (change.referenceSpaceType == XR_REFERENCE_SPACE_TYPE_LOCAL) localMovesAt = change.changeTime;
}

Frame Origins::BeginFrame(XrTime time) {
    if (localMovesAt && time >= *localMovesAt) {
        // The local space is now where the user wants it, and our own offset would lead away from there.
        localMovesAt.reset();
        recentered.reset();
    }
    // This follows the reset above, so that a new offset is measured in the space that has already
    // moved.
    if (recenterWanted) Recenter(time);
    if (origin == TrackingOrigin::Floor) return {stage.get(), time};
    return {recentered ? recentered.get() : local.get(), time};
}

std::optional<XRNodeState> Origins::LocateHead(const Frame& frame) const {
    return Locate(XRNode::Head, head.get(), frame);
}

Space Origins::CreateSpace(XrReferenceSpaceType type, const XrPosef& pose) const {
    const XrReferenceSpaceCreateInfo info{
        .type = XR_TYPE_REFERENCE_SPACE_CREATE_INFO, .referenceSpaceType = type, .poseInReferenceSpace = pose};
    return Space(Get("make a space", XrSpace{}, xrCreateReferenceSpace, session, &info));
}

void Origins::Recenter(XrTime time) {
    // The head is measured in the plain local space, not the recentred one, so a second recentring
    // replaces the first instead of adding to it.
    const auto state = LocateHead({local.get(), time});
    // Without a head pose the wish stays set, and the next frame tries again.
    if (!state) return;
    // Only the heading is taken, so that the horizon stays level.
    const Quaternion heading = Euler(0, EulerAngles(state->rotation).y, 0);
    recentered = CreateSpace(XR_REFERENCE_SPACE_TYPE_LOCAL, ToOpenXR(state->position, heading));
    recenterWanted = false;
}

}  // namespace Vorn::Engine::OpenXR
