/*
 * Sets up peers with avatars and lets a test speak or listen at the level of network messages.
 * Real peers get an `AvatarManager` that shares the test's catalogue, while strangers are bare
 * sockets that merely carry avatar properties. To observe traffic, a listener component is
 * registered in a peer's scene under a chosen object and component id, and the world is stepped
 * until it has heard something. Templates must be in the catalogue before the first avatar peer is
 * added.
 */
#include "support/avatars/avatar_test.h"

#include "vorn/avatars/hints/avatar_hint_position_rotation.h"

namespace Vorn::Testing {
namespace {

using namespace Avatars;
using namespace Messaging;
using Rooms::RoomClient;

/// Takes the messages for any address that it is given.
class Eavesdropper final : public Component, public INetworkObject, public INetworkComponent {
public:
    // The wanted id is static, hence shared by all listeners, and holds the value for the latest
    // one.
    struct DeclaredId {
        static inline ComponentId wanted = 0;
        static ComponentId GetComponentId(const std::type_info& /*type*/) { return wanted; }
    };

    NetworkId id;
    std::optional<std::string> heard;

    NetworkId Id() const override { return id; }
    void ProcessMessage(const ReferenceCountedSceneGraphMessage& message) override { heard = AsText(message.Data()); }
};

Eavesdropper& ListenIn(RoomClient& peer, NetworkId objectId, ComponentId componentId) {
    auto& ear = peer.Object().AddChild("Eavesdropper").Add<Eavesdropper>();
    ear.id = objectId;
    // Set before registering, so that the declared component id is already the right one when the
    // scene takes the listener in.
    Eavesdropper::DeclaredId::wanted = componentId;
    NetworkScene::Register(ear);
    return ear;
}

}  // namespace

ObjectTemplate AvatarTest::AddTemplate(std::string name, const Builder& build) {
    // The builder is captured by value because the template keeps this function beyond the call.
    return catalogue->templates.emplace_back(std::move(name), [build](SceneObject& root) {
        root.Add<Avatar>().NameTemplateAfterObject();
        if (build) build(root);
    });
}

RoomClient& AvatarTest::AddAvatarPeer(std::string name, const Builder& build) {
    return AddPeer(std::move(name), [&](SceneObject& peer) {
        auto& manager = peer.AddChild("Avatars").Add<AvatarManager>();
        manager.AvatarCatalogue = catalogue;
        // `at` throws if the catalogue is still empty, so a forgotten `AddTemplate` shows up here.
        manager.LocalTemplateUuid = catalogue->templates.at(0).Name();
        if (build) build(peer);
    });
}

RawPeer& AvatarTest::AddStranger(RoomClient& member, std::string_view templateUuid,
                                 std::initializer_list<std::pair<std::string_view, std::string_view>> properties) {
    RawPeer& stranger = *strangers.emplace_back(std::make_unique<RawPeer>(TcpAddress()));
    // The avatar's properties are set before joining, so they are already in the record with which
    // the stranger joins. Those passed by the caller come last and can replace the id or the
    // template.
    stranger.record.properties.Set("vorn.avatar.networkid", NetworkId::Unique().ToString());
    stranger.record.properties.Set("vorn.avatar.prefab", templateUuid);
    for (const auto& [key, value] : properties) stranger.record.properties.Set(key, value);
    stranger.Join(member.Room());
    EXPECT_TRUE(StepUntil([&] { return member.FindPeer(stranger.record.uuid) != nullptr; }));
    return stranger;
}

void AvatarTest::SendAs(RawPeer& stranger, RoomClient& member, std::string_view componentName,
                        std::string_view payload) {
    const auto id = NetworkId::Parse(stranger.record.properties["vorn.avatar.networkid"]);
    // A fresh id keeps other traffic from reaching this listener, so hearing anything means that
    // the closing message has arrived.
    const Eavesdropper& ear = ListenIn(member, NetworkId::Unique(), 0);
    // Both frames go out in one write, the closing one last. Messages on a connection are handled
    // in order, so once it is heard the payload before it has been dealt with, even if nothing
    // visible came of it.
    stranger.Write(Frame(id, GetPortableHashCode(componentName), payload) + Frame(ear.id, 0, "That is all."));
    EXPECT_TRUE(StepUntil([&] { return ear.heard.has_value(); }));
}

std::string AvatarTest::Overhear(RoomClient& listener, RoomClient& owner, std::string_view componentName) {
    // The peers settle first because the avatar's id is read from the owner's own view of itself,
    // where the avatar must exist by then.
    Settle({&listener, &owner});
    const Eavesdropper& ear = ListenIn(listener, AvatarOf(owner, owner)->Id(), GetPortableHashCode(componentName));
    EXPECT_TRUE(StepUntil([&] { return ear.heard.has_value(); }));
    return ear.heard.value_or("");
}

Transform& AvatarTest::AddHint(AvatarHints::NodePosRot node, const Vector3& position, const Quaternion& rotation) {
    SceneObject& object = AddObject("Hint");
    object.GetTransform().SetPose(position, rotation);
    object.Add<AvatarHintPositionRotation>([node](auto& hint) { hint.node = node; });
    return object.GetTransform();
}

AvatarManager& AvatarsOf(const RoomClient& peer) {
    return *Ref(AvatarManager::Find(peer));
}

Ref<Avatar> AvatarOf(const RoomClient& viewer, std::string_view peerUuid) {
    for (const auto& avatar : AvatarsOf(viewer).Avatars()) {
        if (avatar->BelongsTo(peerUuid)) return avatar;
    }
    return {};
}

Ref<Avatar> AvatarOf(const RoomClient& viewer, const RoomClient& owner) {
    return AvatarOf(viewer, owner.Me().UUID());
}

std::string Floats(const std::vector<float>& numbers) {
    Bytes bytes(numbers.size() * sizeof(float));
    // Number i starts at byte 4 * i, so three numbers give a string of 12 bytes, zero bytes
    // included.
    for (std::size_t i = 0; i < numbers.size(); ++i) WriteNumber<float>(bytes, i * sizeof(float), numbers[i]);
    return std::string(AsText(bytes));
}

}  // namespace Vorn::Testing
