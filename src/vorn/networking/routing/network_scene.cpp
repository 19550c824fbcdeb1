/*
 * Routes messages between networked components and the connections to other peers. Registering
 * files a component in its router's table under the network object that gives the id; sending
 * hands a message to the router's connections. Each frame drops the entries of destroyed objects,
 * then takes messages from the connections in turn and dispatches them by object id and component
 * id. An index from ids to table positions speeds this up and is rebuilt at the first message
 * after it went stale. A router without a parent can become the root, the fallback for components
 * with no router above them.
 */
#include "vorn/networking/routing/network_scene.h"

#include <fmt/core.h>

#include "vorn/engine/core/system/application.h"
#include "vorn/networking/ids/id_generator.h"
#include "vorn/networking/routing/component_lookup.h"

namespace Vorn::Messaging {
namespace {

struct RootRouter final : Service {
    Ref<NetworkScene> router;
};

// The reference turns empty when the router is destroyed, which lets a later one claim the place.
Ref<NetworkScene>& Root() {
    return World::Current().Use<RootRouter>().router;
}

/// Tells whether `component` was there to take the message.
bool Deliver(const Ref<INetworkComponent>& component, const ReferenceCountedSceneGraphMessage& message) {
    try {
        if (!component) return false;
        component->ProcessMessage(message);
        return true;
    } catch (const DestroyedObjectError&) {
        // The error may concern something else that the handler touched. It counts as a missing
        // receiver only if the receiver itself is gone.
        if (component) throw;
        return false;
    }
}

}  // namespace

NetworkContext NetworkScene::Register(Component& component, INetworkComponent& receiver, ComponentId componentId) {
    NetworkScene& router = RequireNetworkScene(component);
    auto* identity = dynamic_cast<INetworkObject*>(&component);
    if (!identity) identity = component.Object().FindInAncestors<INetworkObject>();
    if (!identity) {
        throw std::logic_error(fmt::format("\"{}\" has no network object at or above it.", component.Object().name));
    }

    auto& table = router.objectProperties;
    // One entry serves a network object, however many components share it; registering a component
    // id again on that object replaces the receiver.
    auto entry = std::ranges::find(table, identity, [](const auto& known) { return known.identity.Get(); });
    if (entry == table.end()) entry = table.insert(entry, {identity});
    entry->components[componentId] = receiver;
    // Otherwise messages for a new entry would find nothing until the next frame.
    router.indexStale = true;
    return {router, identity, componentId, receiver};
}

// A router above wins over the root; the surrounding hierarchy is searched only when there is no
// root.
NetworkScene* NetworkScene::FindNetworkScene(const Component& component) {
    if (auto* above = component.Object().FindInAncestors<NetworkScene>()) return above;
    if (auto* root = Root().Get()) return root;
    return Extensions::FindInWideningSubtrees<NetworkScene>(component.Object());
}

NetworkScene& NetworkScene::RequireNetworkScene(const Component& component) {
    NetworkScene* router = FindNetworkScene(component);
    if (!router) throw std::logic_error(fmt::format("There is no NetworkScene for \"{}\".", component.Object().name));
    return *router;
}

NetworkId NetworkScene::ObjectIdFromName(const Component& namedObject) {
    SceneObject& object = namedObject.Object();
    // A name becomes free again once its holder is destroyed. Until then a second call throws,
    // even for the same object.
    Ref<SceneObject>& holder = RequireNetworkScene(namedObject).existingIdAssignments[object.name];
    if (holder) throw std::logic_error("Cannot add multiple objects of the same name.");
    holder = object;
    return IdGenerator::GenerateFromName(object.name);
}

void NetworkScene::AddConnection(std::shared_ptr<Networking::INetworkConnection> connection) {
    connections.push_back(std::move(connection));
}

void NetworkScene::Send(const Networking::MessageHandle& message) {
    for (const auto& connection : connections) connection->Send(message);
}

void NetworkScene::Dispose() {
    // The list is emptied first, so a connection that calls back while closing finds none left,
    // and a receipt in progress ends.
    for (const auto& connection : std::exchange(connections, {})) {
        try {
            connection->Dispose();
        } catch (const std::exception&) {
            // There is nothing left to do about it, and the others must still be closed.
        }
    }
}

void NetworkScene::OnCreate() {
    World::Current().App().runInBackground = true;
    if (Object().Parent()) {
        for (NetworkScene* other : Object().FindAll<NetworkScene>()) {
            if (other != this) other->DestroyNow();
        }
    } else {
        ClaimRoot();
    }
    if (auto* observer = Extensions::GetClosestComponent<IRouterObserver>(*this)) observer->OnRouterCreated(*this);
}

void NetworkScene::ClaimRoot() {
    if (Root()) {
        Object().SetActive(false);
        Object().Destroy();
    } else {
        Root() = this;
        World::Current().KeepAcrossLoads(Object());
    }
}

void NetworkScene::OnFrame() {
    failures.SayQuiet(Time::Real());
    // This shifts later entries to lower positions, so it must come before receiving: `matching`
    // and `byId` hold positions.
    std::erase_if(objectProperties, [](const ObjectProperties& entry) { return !entry.identity; });
    // Ids may change without notice, so the index is renewed each frame, but only if a message
    // comes.
    indexStale = true;
    ReceiveConnectionMessages();
}

void NetworkScene::ReceiveConnectionMessages() {
    const auto deadline = std::chrono::steady_clock::now() + LongestReceipt;
    // One message from each connection in turn, so that a busy one cannot keep the others waiting; by index, since a
    // handler may add a connection or dispose the router. It ends when a whole round has found nothing.
    for (std::size_t idle = 0; idle < connections.size() && std::chrono::steady_clock::now() < deadline;) {
        // The turn is kept between frames, so after a deadline the next connection goes first.
        // With three connections and one message in the first, `idle` goes 0, 1, 2, 3 and the loop
        // ends after four calls.
        if (nextConnection >= connections.size()) nextConnection = 0;
        auto buffer = connections[nextConnection++]->Receive();
        if (!buffer) {
            ++idle;
            continue;
        }
        idle = 0;
        if (buffer->length >= ReferenceCountedSceneGraphMessage::HeaderSize) {
            Drain drain = Drain::GoOn;
            Log::Guard([&] { drain = Dispatch(ReferenceCountedSceneGraphMessage(std::move(buffer))); });
            if (drain == Drain::Stop) return;
        }
    }
}

NetworkScene::Drain NetworkScene::Dispatch(const ReferenceCountedSceneGraphMessage& message) {
    const NetworkId objectId = message.ObjectId();
    const ComponentId componentId = message.ComponentId();

    // Each candidate's id is read afresh, so that one that has changed since the index was made takes nothing.
    matching.clear();
    // The matches are gathered before a handler runs, so a handler that changes an id does not
    // alter who gets this message.
    for (const std::size_t index : Candidates(objectId)) {
        const INetworkObject* identity = objectProperties[index].identity.Get();
        if (identity && identity->Id() == objectId) matching.push_back(index);
    }

    for (const std::size_t index : matching) {
        const auto found = objectProperties[index].components.find(componentId);
        if (found == objectProperties[index].components.end()) continue;
        // Copied, and the entry is reached by position, because a handler may register components
        // and so make the table reallocate.
        const Ref<INetworkComponent> component = found->second;
        bool delivered = false;
        try {
            delivered = Deliver(component, message);
        } catch (...) {
            CountFailure(*component);
            return Drain::GoOn;  // The other matches do not get a message that made one fail.
        }
        if (!delivered) {
            // Removes dead receivers, so that they do not stop the receipt again at the next
            // message. What is still queued waits for the next frame.
            std::erase_if(objectProperties[index].components, [](const auto& known) { return !known.second; });
            return Drain::Stop;
        }
    }
    return Drain::GoOn;
}

std::span<const std::size_t> NetworkScene::Candidates(NetworkId objectId) {
    if (std::exchange(indexStale, false)) {
        // Lists of ids still in use keep their memory; those left empty are dropped below. If
        // entries 0 and 2 shared an id and entry 0 was removed, the list now holds just 1.
        for (auto& [id, entries] : byId) entries.clear();
        for (std::size_t index = 0; index < objectProperties.size(); ++index) {
            if (const INetworkObject* identity = objectProperties[index].identity.Get()) {
                byId[identity->Id()].push_back(index);
            }
        }
        std::erase_if(byId, [](const auto& known) { return known.second.empty(); });
    }
    const auto found = byId.find(objectId);
    if (found == byId.end()) return {};
    return found->second;
}

void NetworkScene::CountFailure(const INetworkComponent& component) {
    // The failure's own text, as a handler that is called directly reports it; the counts name the handler.
    failures.Write(Log::Level::Exception, FullTypeName(typeid(component)), Time::Real(), Log::DescribeCurrentException);
}

}  // namespace Vorn::Messaging
