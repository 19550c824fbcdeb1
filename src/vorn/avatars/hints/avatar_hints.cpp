/*
 * Keeps the current world's providers in two registries, one for poses and one for floats. The
 * overloads choose the registry by the type of the node and forward to it. No value is stored:
 * each `TryGet` asks the provider that holds the node.
 */
#include "vorn/avatars/hints/avatar_hints.h"

#include "vorn/engine/core/scene/world.h"

namespace Vorn::Avatars::AvatarHints {
namespace {

template <class Node, class Value>
struct Registry final : Service {
    static Registry& Current() { return World::Current().Use<Registry>(); }

    void Add(Node node, IAvatarHintProvider<Value>& provider) {
        // `operator[]` adds an empty entry for a new node. An entry whose reference has become
        // empty is taken over in the same way.
        if (auto& holder = providers[node]; !holder) holder = provider;
    }

    void Remove(Node node, IAvatarHintProvider<Value>& provider) {
        // A provider that was turned away also calls this when disabled. If A holds the head,
        // removing B must leave A there.
        if (Holder(node) == &provider) providers.erase(node);
    }

    std::optional<Value> Ask(Node node) const {
        const auto* holder = Holder(node);
        // An empty result means that nobody answers, which differs from a provider that answers 0.
        return holder ? std::optional(holder->Provide()) : std::nullopt;
    }

    const IAvatarHintProvider<Value>* Holder(Node node) const {
        const auto found = providers.find(node);
        return found != providers.end() ? found->second.Get() : nullptr;
    }

    Providers<Node, Value> providers;
};

using Poses = Registry<NodePosRot, PositionRotation>;
using Floats = Registry<NodeFloat, float>;

}  // namespace

void AddProvider(NodePosRot node, IAvatarHintProvider<PositionRotation>& provider) {
    Poses::Current().Add(node, provider);
}

void AddProvider(NodeFloat node, IAvatarHintProvider<float>& provider) {
    Floats::Current().Add(node, provider);
}

void RemoveProvider(NodePosRot node, IAvatarHintProvider<PositionRotation>& provider) {
    Poses::Current().Remove(node, provider);
}

void RemoveProvider(NodeFloat node, IAvatarHintProvider<float>& provider) {
    Floats::Current().Remove(node, provider);
}

std::optional<PositionRotation> TryGet(NodePosRot node) {
    return Poses::Current().Ask(node);
}

std::optional<float> TryGet(NodeFloat node) {
    return Floats::Current().Ask(node);
}

// Hands out the registry's own map, so changes to it affect later calls of `TryGet`.
Providers<NodePosRot, PositionRotation>& RequireProvidersPosRot() {
    return Poses::Current().providers;
}

Providers<NodeFloat, float>& RequireProvidersFloat() {
    return Floats::Current().providers;
}

}  // namespace Vorn::Avatars::AvatarHints
