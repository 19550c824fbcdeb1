/*
 * Builds a peer with its own network scene, table, flare and ball; the ball's place, id and
 * ownership are set here, since no spawner makes it.
 */
#include "vorn/objects/table_peer.h"

#include "vorn/objects/furniture.h"
#include "vorn/objects/toys.h"
#include "vorn/samples/objects/toys/simple_basketball.h"

namespace Vorn::App {

SceneObject& AddTablePeer(SceneObject& network, const std::string& name, float x, bool ownsBall) {
    constexpr Vector2 TableSize{1.1F, 0.7F};
    SceneObject& peer = AddAt(network, name, {x, 0, 2.5F});
    peer.Add<Messaging::NetworkScene>();
    AddTableLabel(AddTable(peer, {}, TableSize), 0, TableSize.y, name, "Grab the flare or ball");
    AddFlare(peer, {-0.25F, TableHeight, 0});

    SceneObject& object = peer.AddChild(ToyTemplates::Current().basketball);
    object.GetTransform().SetLocalPosition({0.22F, TableHeight + 0.5F, 0});
    auto& ball = object.Require<Samples::SimpleBasketball>();
    // The id is the same for every peer built here, and so stands for one ball that they share; it
    // is set before the ball is told that it has spawned.
    ball.SetId(Messaging::NetworkId(0xba11));
    ball.OnSpawned(ownsBall);
    return peer;
}

}  // namespace Vorn::App
