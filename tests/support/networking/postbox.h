/*
 * Registers itself with the network scene on its first frame and then stores incoming messages as
 * text.
 */
#pragma once

#include "vorn/networking/networking.h"

namespace Vorn::Testing {

/// A network object that keeps the payloads it receives.
class Postbox final : public Component, public Messaging::INetworkObject, public Messaging::INetworkComponent {
public:
    static constexpr Messaging::NetworkId UsualId{7, 9};

    Messaging::NetworkId id = UsualId;
    Messaging::NetworkContext context;
    std::vector<std::string> received;
    std::function<void()> onMessage;

    Messaging::NetworkId Id() const override { return id; }

    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override {
        received.emplace_back(AsText(message.Data()));
        // Runs after the payload is stored, so the callback finds it at the back of `received`. An
        // empty function is skipped.
        if (onMessage) onMessage();
    }

private:
    void OnFirstFrame() override { context = Messaging::NetworkScene::Register(*this); }
};

}  // namespace Vorn::Testing
