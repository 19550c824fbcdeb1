#pragma once

#include "vorn/avatars/hints/avatar_hints.h"
#include "vorn/engine/core/scene/component.h"

namespace Vorn::XR {
class HandController;
}

namespace Vorn::Avatars {

/// Provides the grip of the hand controller on its object for a node while it is enabled, whichever hand that is.
/// Without a controller it provides 0.
class AvatarHintFloat final : public Component, public IAvatarHintProvider<float> {
public:
    AvatarHints::NodeFloat node{};  ///< Change it only while disabled.

    float Provide() const override;

private:
    void OnEnable() override;
    void OnDisable() override { AvatarHints::RemoveProvider(node, *this); }

    Ref<XR::HandController> controller;
};

}  // namespace Vorn::Avatars
