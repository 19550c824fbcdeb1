#pragma once

#include "vorn/engine/graphics/renderers/renderer.h"
#include "vorn/samples/objects/spawning/spawnable.h"
#include "vorn/samples/social/marker/social_menu_bindable.h"

namespace Vorn::Samples {

/// A marker that shows the other peers where a user's menu is open.
///
/// The copy that is bound to the menu is never seen. It sends in every frame while the menu is open, and once when it
/// closes. The other copies show while those messages keep coming.
class NetworkedMainMenuIndicator final : public Component,
                                         public ISocialMenuBindable,
                                         public Messaging::INetworkObject,
                                         public Messaging::INetworkComponent,
                                         public ISpawnable {
public:
    /// The payload, with the menu's world pose:
    ///
    ///     | position x y z: f32 | rotation x y z w: f32 | opened: u8 | three zero bytes |     (little-endian)
    struct State {
        static constexpr std::size_t Size = 32;

        static State Read(ByteView bytes);
        void Write(ByteSpan bytes) const;

        Vector3 position;
        Quaternion rotation;
        bool opened = false;
    };

    /// Seconds without a message after which the sender is taken to have gone.
    static constexpr double Patience = 1;

    void Bind(SocialMenu& menu) override;

    Messaging::NetworkId Id() const override { return id; }
    void SetId(Messaging::NetworkId value) override { id = value; }
    void OnSpawned(bool /*local*/) override {}

    /// A payload that is too short repeats the last state. One that holds two records, or a pose that is not finite,
    /// throws and changes nothing.
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    void OnCreate() override;
    void OnFirstFrame() override { context = Messaging::NetworkScene::Register(*this); }
    void OnFrame() override;

    void HandleState(SocialMenu::State menuState);
    void Send();
    void SetVisible(bool visible) const;

    Messaging::NetworkId id = Messaging::NetworkId::Unique();
    Messaging::NetworkContext context;
    Ref<SocialMenu> mainMenu;
    State state;
    std::vector<Ref<Renderer>> renderers;
    bool notify = false;
    double lastMessageTime = 0;
};

}  // namespace Vorn::Samples
