#pragma once

#include "vorn/avatars/three_point_tracked_avatar.h"
#include "vorn/engine/core/math/curve.h"
#include "vorn/engine/graphics/renderers/renderer.h"
#include "vorn/samples/social/avatar/textured_avatar.h"

namespace Vorn::Samples {

/// A body of four loose parts. The head and the hands follow the `ThreePointTrackedAvatar` on its object. The torso
/// hangs from the neck towards a point on the ground that trails behind, and turns after the head.
class FloatingAvatar final : public Component {
public:
    Ref<Transform> head;
    Ref<Transform> torso;
    Ref<Transform> leftHand;
    Ref<Transform> rightHand;

    Ref<Renderer> headRenderer;
    Ref<Renderer> torsoRenderer;
    Ref<Renderer> leftHandRenderer;
    Ref<Renderer> rightHandRenderer;

    Ref<Transform> baseOfNeckHint;  ///< Where the torso hangs; usually below the head.
    Curve torsoFootCurve;           ///< From the metres that the ground point lags, to the share made up in a second.
    Curve torsoFacingCurve;         ///< From the degrees that the torso lags, to those it turns in a second.

    Ref<TexturedAvatar> texturedAvatar;  ///< Optional: gives the four renderers their skin.

private:
    void OnCreate() override { trackedAvatar = Object().Require<Avatars::ThreePointTrackedAvatar>(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override { UpdateTorso(); }

    void ThreePointTrackedAvatar_OnHeadUpdate(const Vector3& position, const Quaternion& rotation);
    void ThreePointTrackedAvatar_OnLeftHandUpdate(const Vector3& position, const Quaternion& rotation);
    void ThreePointTrackedAvatar_OnRightHandUpdate(const Vector3& position, const Quaternion& rotation);
    void TexturedAvatar_OnTextureChanged(const std::shared_ptr<Texture>& texture);

    void UpdateTorso();
    float Trail(float foot, float neck) const;
    void TurnAfterHead();

    Ref<Avatars::ThreePointTrackedAvatar> trackedAvatar;
    Vector3 footPosition;
    Quaternion torsoFacing;
};

}  // namespace Vorn::Samples
