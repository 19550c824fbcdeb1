/*
 * Poses the parts of a floating body. Head and hands are set directly by the tracked avatar's
 * events, which are listened to only while this is enabled. The torso is worked out in each frame
 * from the neck, a trailing foot point and a facing that lags behind the head, both of which carry
 * over between frames.
 */
#include "vorn/samples/social/avatar/floating_avatar.h"

#include <cmath>

namespace Vorn::Samples {

void FloatingAvatar::OnEnable() {
    trackedAvatar->OnHeadUpdate.AddListener(this, &FloatingAvatar::ThreePointTrackedAvatar_OnHeadUpdate);
    trackedAvatar->OnLeftHandUpdate.AddListener(this, &FloatingAvatar::ThreePointTrackedAvatar_OnLeftHandUpdate);
    trackedAvatar->OnRightHandUpdate.AddListener(this, &FloatingAvatar::ThreePointTrackedAvatar_OnRightHandUpdate);
    if (texturedAvatar) {
        texturedAvatar->OnTextureChanged.AddListener(this, &FloatingAvatar::TexturedAvatar_OnTextureChanged);
    }
}

void FloatingAvatar::OnDisable() {
    if (auto* tracked = trackedAvatar.Get()) {
        tracked->OnHeadUpdate.RemoveListener(this, &FloatingAvatar::ThreePointTrackedAvatar_OnHeadUpdate);
        tracked->OnLeftHandUpdate.RemoveListener(this, &FloatingAvatar::ThreePointTrackedAvatar_OnLeftHandUpdate);
        tracked->OnRightHandUpdate.RemoveListener(this, &FloatingAvatar::ThreePointTrackedAvatar_OnRightHandUpdate);
    }
    if (texturedAvatar) {
        texturedAvatar->OnTextureChanged.RemoveListener(this, &FloatingAvatar::TexturedAvatar_OnTextureChanged);
    }
}

void FloatingAvatar::ThreePointTrackedAvatar_OnHeadUpdate(const Vector3& position, const Quaternion& rotation) {
    head->SetPose(position, rotation);
}

void FloatingAvatar::ThreePointTrackedAvatar_OnLeftHandUpdate(const Vector3& position, const Quaternion& rotation) {
    leftHand->SetPose(position, rotation);
}

void FloatingAvatar::ThreePointTrackedAvatar_OnRightHandUpdate(const Vector3& position, const Quaternion& rotation) {
    rightHand->SetPose(position, rotation);
}

void FloatingAvatar::TexturedAvatar_OnTextureChanged(const std::shared_ptr<Texture>& texture) {
    const auto& material = headRenderer->OwnMaterial();
    material->mainTexture = texture;
    // The other three share the head's material, so one texture shows on all four parts.
    for (const auto& renderer : {torsoRenderer, leftHandRenderer, rightHandRenderer}) renderer->material = material;
}

void FloatingAvatar::UpdateTorso() {
    const Vector3 neck = baseOfNeckHint->Position();
    // The foot stays at height 0, and x and z trail separately, each by its own lag.
    footPosition = {Trail(footPosition.x, neck.x), 0, Trail(footPosition.z, neck.z)};
    TurnAfterHead();
    // The facing is applied first and the lean on top of it, so the facing must be updated before
    // this. With the neck at (0, 1.5, 0) and the foot at (0.5, 0, 0), the torso leans about 18
    // degrees.
    torso->SetPose(neck, FromToRotation(-Axis::Up, footPosition - neck) * torsoFacing);
}

float FloatingAvatar::Trail(float foot, float neck) const {
    // Never past the neck, or a run of long frames would swing the foot further out each time.
    return Lerp(foot, neck, Time::Delta() * torsoFootCurve.Evaluate(std::abs(neck - foot)));
}

void FloatingAvatar::TurnAfterHead() {
    // Dropping the height leaves only the heading, so a nod does not tip the torso.
    const Quaternion target = LookRotation(head->Forward() * Vector3(1, 0, 1));
    const float lag = Angle(torsoFacing, target);
    // At least 0, so that a negative curve value cannot turn the torso away from the head.
    const float turn = std::clamp(Time::Delta() * torsoFacingCurve.Evaluate(lag), 0.0F, lag);
    torsoFacing = RotateTowards(torsoFacing, target, turn);
}

}  // namespace Vorn::Samples
