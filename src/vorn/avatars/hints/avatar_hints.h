#pragma once

#include <map>
#include <optional>

#include "vorn/avatars/hints/position_rotation.h"

namespace Vorn::Avatars {

template <class T>
class IAvatarHintProvider {
public:
    virtual ~IAvatarHintProvider() = default;

    /// The value at this moment.
    virtual T Provide() const = 0;
};

/// How the local avatar learns what the player does without knowing the rig: parts of the rig provide the value of a
/// node, and the avatar asks for it. A world has one player, and so one set of hints.
namespace AvatarHints {

enum class NodePosRot { Head, LeftHand, RightHand, LeftWrist, RightWrist };
enum class NodeFloat { LeftHandGrip, RightHandGrip };

template <class Node, class Value>
using Providers = std::map<Node, Ref<IAvatarHintProvider<Value>>>;

/// The first provider holds the node. One that is added meanwhile is not remembered.
void AddProvider(NodePosRot node, IAvatarHintProvider<PositionRotation>& provider);
void AddProvider(NodeFloat node, IAvatarHintProvider<float>& provider);

/// Does nothing unless `provider` holds the node.
void RemoveProvider(NodePosRot node, IAvatarHintProvider<PositionRotation>& provider);
void RemoveProvider(NodeFloat node, IAvatarHintProvider<float>& provider);

/// Nothing when the node has no provider. Poses are in world space.
std::optional<PositionRotation> TryGet(NodePosRot node);
std::optional<float> TryGet(NodeFloat node);

Providers<NodePosRot, PositionRotation>& RequireProvidersPosRot();
Providers<NodeFloat, float>& RequireProvidersFloat();

}  // namespace AvatarHints
}  // namespace Vorn::Avatars
