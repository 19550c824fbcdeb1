/*
 * Checks that a buffer can hold the header, and rents buffers with room for it before the payload.
 */
#include "vorn/networking/messages/scene_graph_message.h"

#include "vorn/networking/messages/message_pool.h"

namespace Vorn::Messaging {

ReferenceCountedSceneGraphMessage::ReferenceCountedSceneGraphMessage(Networking::MessageHandle buffer)
    : buffer(std::move(buffer)) {
    // `this->` matters: the parameter of the same name was moved from and is empty.
    if (this->buffer->length < HeaderSize) throw std::length_error("A message is shorter than its header.");
}

ReferenceCountedSceneGraphMessage ReferenceCountedSceneGraphMessage::Rent(std::size_t length) {
    ReferenceCountedSceneGraphMessage message(Networking::MessagePool::Shared().Rent(length + HeaderSize));
    // A reused buffer still holds old bytes here, and `NetworkContext::Send` fills in the sender's
    // address only where it finds 0/0.
    message.SetObjectId({});
    return message;
}

ReferenceCountedSceneGraphMessage ReferenceCountedSceneGraphMessage::Rent(std::string_view text) {
    auto message = Rent(text.size());
    std::ranges::copy(AsBytes(text), message.Data().begin());
    return message;
}

}  // namespace Vorn::Messaging
