#include "vorn/networking/routing/network_context.h"

#include "vorn/networking/routing/network_scene.h"

namespace Vorn::Messaging {

void NetworkContext::Send(ReferenceCountedSceneGraphMessage message) const {
    if (message.ObjectId()) {
        scene->Send(message.Buffer());
    } else {
        Send(networkObject->Id(), componentId, std::move(message));
    }
}

void NetworkContext::Send(std::string_view text) const {
    Send(ReferenceCountedSceneGraphMessage::Rent(text));
}

void NetworkContext::Send(NetworkId objectid, ComponentId componentid,
                          ReferenceCountedSceneGraphMessage message) const {
    message.SetObjectId(objectid);
    message.SetComponentId(componentid);
    scene->Send(message.Buffer());
}

void NetworkContext::Send(NetworkId objectid, ComponentId componentid, std::string_view text) const {
    Send(objectid, componentid, ReferenceCountedSceneGraphMessage::Rent(text));
}

}  // namespace Vorn::Messaging
