#pragma once

#include <vorn/networking/networking.h>

using namespace Vorn;
using namespace Vorn::Messaging;

/// A lamp that any peer can switch for all.
class Lamp final : public Component, public INetworkObject, public INetworkComponent {
public:
    bool lit = false;

    void Switch() {
        lit = !lit;
        context.SendJson(lit);  // Reaches this lamp's copies on the other peers.
    }

    NetworkId Id() const override { return id; }
    void ProcessMessage(const ReferenceCountedSceneGraphMessage& message) override { lit = message.FromJson<bool>(); }

private:
    void OnFirstFrame() override {
        id = NetworkScene::ObjectIdFromName(*this);  // The same name gives the same id on every peer.
        context = NetworkScene::Register(*this);
    }

    NetworkId id;
    NetworkContext context;
};
