#include "vorn/networking/routing/network_context.h"

#include "vorn/networking/routing/network_scene.h"

namespace Vorn::Messaging {

void NetworkContext::Send(ReferenceCountedSceneGraphMessage message) const {
    if (!scene) return;  // Then neither the address nor the object that gives it matters.
    if (!message.ObjectId()) {
        message.SetObjectId(networkObject->Id());
        message.SetComponentId(componentId);
    }
    SendThroughRouter(message);
}

void NetworkContext::Send(std::string_view text) const {
    Send(ReferenceCountedSceneGraphMessage::Rent(text));
}

void NetworkContext::Send(NetworkId objectid, ComponentId componentid,
                          ReferenceCountedSceneGraphMessage message) const {
    message.SetObjectId(objectid);
    message.SetComponentId(componentid);
    SendThroughRouter(message);
}

void NetworkContext::Send(NetworkId objectid, ComponentId componentid, std::string_view text) const {
    Send(objectid, componentid, ReferenceCountedSceneGraphMessage::Rent(text));
}

void NetworkContext::SendThroughRouter(const ReferenceCountedSceneGraphMessage& message) const {
    // A router that is gone has no connections left, so the message goes nowhere, as through an empty list.
    if (NetworkScene* router = scene.Get()) router->Send(message.Buffer());
}

}  // namespace Vorn::Messaging
