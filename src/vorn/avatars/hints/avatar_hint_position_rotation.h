#pragma once

#include "vorn/avatars/hints/avatar_hints.h"
#include "vorn/engine/core/scene/component.h"

namespace Vorn::Avatars {

/// Provides its object's world pose for a node while it is enabled.
class AvatarHintPositionRotation final : public Component, public IAvatarHintProvider<PositionRotation> {
public:
    AvatarHints::NodePosRot node{};  ///< Change it only while disabled.

    PositionRotation Provide() const override { return PositionRotation(GetTransform()); }

private:
    void OnEnable() override { AvatarHints::AddProvider(node, *this); }
    void OnDisable() override { AvatarHints::RemoveProvider(node, *this); }
};

}  // namespace Vorn::Avatars
