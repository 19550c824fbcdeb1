#pragma once

#include <chrono>
#include <map>
#include <unordered_map>

#include "vorn/engine/core/core.h"
#include "vorn/engine/core/system/counted_log.h"
#include "vorn/networking/routing/network_connection.h"
#include "vorn/networking/routing/network_context.h"

namespace Vorn::Messaging {

/// Is told of each router that it is the closest observer of.
class IRouterObserver {
public:
    virtual ~IRouterObserver() = default;

    /// May come before the observer's own `OnCreate`.
    virtual void OnRouterCreated(NetworkScene& router) = 0;
};

/// The router, and so the hub of one peer: each frame it hands the messages of its connections to the components they
/// address, and what a component sends it puts on every connection.
///
/// On an object without a parent it is the root router, which is kept across scene loads; a second one destroys its own
/// object. Below another object it serves its own subtree, so one world can hold several peers.
class NetworkScene final : public Component, public INetworkObject {
public:
    /// Registers `component` with its router, under the nearest network object at or above it and in place of any
    /// earlier component of that type there. Throws if there is no router or no network object.
    template <class T>
    static NetworkContext Register(T& component) {
        return Register(component, component, GetComponentId(component));
    }

    /// The router that serves `component`: the nearest at or above it, else the root router, else the nearest in the
    /// subtree of its object or of an ancestor; or null.
    static NetworkScene* FindNetworkScene(const Component& component);

    /// The first active `T` at or below the router that serves `component`: its own peer's `T`; or null.
    template <class T>
    static T* FindInPeer(const Component& component) {
        const NetworkScene* router = FindNetworkScene(component);
        return router ? router->Object().FindInSubtree<T>() : nullptr;
    }

    /// As `FindInPeer`, for a collaborator that the peer must hold: throws an error that names what is missing.
    template <class T>
    static T& RequireInPeer(const Component& component) {
        T* found = FindInPeer<T>(component);
        if (!found) component.Object().ThrowMissing(typeid(T), " in its peer");
        return *found;
    }

    /// An id made from the name of the component's object, and so the same on every peer. Throws if there is no router,
    /// or if an object that still exists has taken that name on it.
    static NetworkId ObjectIdFromName(const Component& namedObject);

    template <class T>
    static ComponentId GetComponentId() {
        return ComponentIdExtensions::GetComponentId<T>();
    }

    template <class T>
    static ComponentId GetComponentId(const T& component) {
        return ComponentIdExtensions::GetComponentId<T>(typeid(component));
    }

    static NetworkId GenerateUniqueId() { return NetworkId::Unique(); }

    NetworkId Id() const override { return id; }

    /// It stays until the router is disposed.
    void AddConnection(std::shared_ptr<Networking::INetworkConnection> connection);

    /// Puts the one buffer on every connection.
    void Send(const Networking::MessageHandle& message);

    /// Disposes and drops every connection.
    void Dispose();

private:
    struct ObjectProperties {
        Ref<INetworkObject> identity;
        std::map<ComponentId, Ref<INetworkComponent>> components;
    };

    enum class Drain { GoOn, Stop };

    /// How long one frame goes on taking messages: well under a frame at 72 Hz, so that a peer that is sent more than
    /// it can handle keeps its frame rate. What is left waits, in order, for the next frame, which goes on from the
    /// connection after the last one read; and a connection that holds its most stops reading its socket meanwhile,
    /// so that the sender is slowed.
    static constexpr std::chrono::milliseconds LongestReceipt{4};

    static NetworkContext Register(Component& component, INetworkComponent& receiver, ComponentId componentId);
    static NetworkScene& RequireNetworkScene(const Component& component);

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override { Dispose(); }

    void ClaimRoot();
    void ReceiveConnectionMessages();
    Drain Dispatch(const ReferenceCountedSceneGraphMessage& message);
    /// The entries whose object had `objectId` when the index was made, in the order they were registered.
    std::span<const std::size_t> Candidates(NetworkId objectId);

    /// Logs the failure being handled of `component` with a message, counted by the type of the component, since a
    /// relayed message does not say who sent it.
    void CountFailure(const INetworkComponent& component);

    NetworkId id = GenerateUniqueId();
    std::vector<std::shared_ptr<Networking::INetworkConnection>> connections;
    std::size_t nextConnection = 0;  ///< The one to read first, in turn with the others.
    std::vector<ObjectProperties> objectProperties;
    std::vector<std::size_t> matching;  ///< Indices rather than pointers, since a handler may register.

    /// The entries of `objectProperties` by the id their object had. It is made again at each frame and after each
    /// registration, which is when an object takes a new id: a spawned object or an avatar takes its id as it is made
    /// and registered. So a message costs what the objects of its id cost, not what all of them do.
    std::unordered_map<NetworkId, std::vector<std::size_t>> byId;
    bool indexStale = true;
    std::map<std::string, Ref<SceneObject>> existingIdAssignments;
    CountedLog failures{"a handler's failures on messages"};
};

}  // namespace Vorn::Messaging
