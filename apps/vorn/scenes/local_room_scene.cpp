#include "apps/vorn/art/each_frame.h"
#include "apps/vorn/avatars/avatars.h"
#include "apps/vorn/objects/furniture.h"
#include "apps/vorn/player/player_rig.h"
#include "apps/vorn/scenes/sample_scenes.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/rooms/room_server.h"
#include "vorn/samples/objects/demos/room_client_join_helper.h"
#include "vorn/samples/social/avatar/textured_avatar.h"

namespace Vorn::App {
namespace {

using Rooms::RoomClient;
using Rooms::RoomServer;
using Samples::Minimal::Rooms::RoomClientJoinHelper;

/// Points the room client on its object at the server above it, whose port is known only once that is created.
class LocalConnection final : public Component {
private:
    void OnEnable() override {
        Object().Require<RoomClient>().servers = {Object().RequireInAncestors<RoomServer>().ClientDefinition()};
    }
};

/// Both peers follow the one player, so a peer's own avatar would stand exactly where it shows the other's.
void HideOwnAvatar(Avatars::Avatar& avatar) {
    if (!avatar.BelongsTo(avatar.Object().RequireInAncestors<RoomClient>().Me().UUID())) return;
    for (auto* part : avatar.Object().FindAllInSubtree<Renderer>(Inactive::Include)) {
        part->Object().layer = PlayerRig::OwnHeadLayer;
    }
    avatar.Object().Require<Samples::TexturedAvatar>().SaveTextureSetting = false;
}

/// Avatars stand relative to their router, which faces the origin as a mirror image would.
RoomClient& AddLocalPeer(SceneObject& server, std::string name, float x, const Color& color) {
    SceneObject& peer = AddAt(server, std::move(name), {x, 0, 3.4F});
    peer.GetTransform().SetLocalRotation(Euler(0, 180, 0));
    AddShape(peer, "Mat", Primitives::Cylinder(0.55F, 0.04F, 48), {.color = color});
    peer.Add<Messaging::NetworkScene>();
    auto& client = peer.Add<RoomClient>();
    peer.Add<LocalConnection>();
    AddAvatarManager(peer).OnAvatarCreated.AddListener(HideOwnAvatar);
    return client;
}

void AddStatus(SceneObject& board, const RoomClient& client, const Color& color) {
    SceneObject& card = AddCard(board, client.Object().name + " Status");
    AddIcon(card, Icon::Person, color);
    KeepShowing(AddLabel(card, "Status"), [&client] {
        if (!client.JoinedRoom()) return client.Object().name + " is in no room";
        return client.Object().name + (client.Peers().empty() ? " is alone" : " sees the other");
    });
}

void BuildExhibit(SceneObject& exhibit) {
    SceneObject& server = exhibit.AddChild("Room Server");
    server.Add<RoomServer>().connection = {
        .listen_on_ip = "127.0.0.1", .listen_on_port = "0", .type = Networking::ConnectionType::tcp_server};
    const RoomClient& first = AddLocalPeer(server, "Peer A", -0.62F, Palette::Teal);
    const RoomClient& second = AddLocalPeer(server, "Peer B", 0.62F, Palette::Coral);

    AddGuide(exhibit, {-1.6F, 1.45F, 2.7F}, "Local Room",
             "This scene holds a room server and two peers, whose avatars both follow you.\n\nBring them into one "
             "room and move about. Above each mat is the avatar that its peer receives through the server.");

    SceneObject& board = AddBoard(exhibit, "Room", {1.55F, 1.45F, 2.6F}, {0.5F, 0.3F});
    AddStatus(board, first, Palette::Teal);
    AddStatus(board, second, Palette::Coral);
    AddSpacer(board);
    Button& join = AddPrimaryButton(board, "Join all");
    join.onClick.AddListener([&join, &helper = board.Add<RoomClientJoinHelper>()] {
        helper.JoinAllRoomClients();
        join.usable = false;
    });
}

}  // namespace

SceneDefinition LocalRoomScene() {
    return ExhibitScene("Local Room", "scenes/local_room", BuildExhibit);
}

}  // namespace Vorn::App
