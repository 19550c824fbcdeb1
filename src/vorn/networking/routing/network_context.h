#pragma once

#include "vorn/engine/core/scene/ref.h"
#include "vorn/networking/routing/network_component.h"

namespace Vorn::Messaging {

class NetworkScene;

/// A component's registration, through which it sends. Sending never waits, and a message never comes back to the
/// router that sent it. Once the router is destroyed (or in a context that never had one), what is sent is dropped.
struct NetworkContext {
    Ref<NetworkScene> scene;
    Ref<INetworkObject> networkObject;
    ComponentId componentId = 0;
    Ref<INetworkComponent> component;

    /// Whether there is a router to send through.
    explicit operator bool() const { return static_cast<bool>(scene); }

    /// To this component's copies, unless the message already has an object id.
    void Send(ReferenceCountedSceneGraphMessage message) const;
    void Send(std::string_view text) const;

    void Send(NetworkId objectid, ComponentId componentid, ReferenceCountedSceneGraphMessage message) const;
    void Send(NetworkId objectid, ComponentId componentid, std::string_view text) const;

    template <class Record>
    void SendJson(const Record& record) const {
        Send(ToJson(record));
    }

    /// To the component of this type on another object.
    template <class Record>
    void SendJson(NetworkId objectid, const Record& record) const {
        Send(objectid, componentId, ToJson(record));
    }

private:
    void SendThroughRouter(const ReferenceCountedSceneGraphMessage& message) const;
};

}  // namespace Vorn::Messaging
