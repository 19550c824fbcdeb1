#pragma once

#include "vorn/networking/messages/scene_graph_message.h"

namespace Vorn::Messaging {

/// Gives its id to the networked components on its object and below it.
class INetworkObject {
public:
    virtual ~INetworkObject() = default;

    /// Read anew for every message, so it may change after registering.
    virtual NetworkId Id() const = 0;
};

/// Talks to its copies on the other peers, once it is registered with `NetworkScene::Register`.
class INetworkComponent {
public:
    virtual ~INetworkComponent() = default;

    /// Called on the main thread. The bytes come from another peer and deserve no trust; what this throws is logged
    /// and costs only this message.
    virtual void ProcessMessage(const ReferenceCountedSceneGraphMessage& message) = 0;
};

}  // namespace Vorn::Messaging
