#include <fmt/core.h>

#include "vorn/objects/furniture.h"
#include "vorn/samples/objects/demos/lobby_service.h"
#include "vorn/scenes/sample_scenes.h"

namespace Vorn::App {
namespace {

using Rooms::RoomClient;
using Samples::LobbyService;

/// Lights one seat for each peer that is here, and says what is being waited for.
class LobbyStatus final : public Component {
public:
    Ref<LobbyService> lobby;
    Ref<Label> headline;
    std::vector<Ref<SpriteImage>> seats;

private:
    void OnFirstFrame() override { client = Messaging::NetworkScene::FindInPeer<RoomClient>(*this); }

    void OnLateFrame() override {
        if (!client) return;
        const bool waiting = client->Room().UUID() == lobby->LobbyRoom;
        hasWaited |= waiting;
        const std::size_t present = hasWaited && client->JoinedRoom() ? client->Peers().size() + 1 : 0;
        for (std::size_t i = 0; i < seats.size(); ++i) seats[i]->color = i < present ? Palette::Good : Palette::Control;

        if (waiting) {
            headline->text = fmt::format("Waiting: {} of {} are here", present, seats.size());
        } else if (present > 0) {
            headline->text = "Moved on to room " + client->Room().JoinCode();
        } else {
            headline->text = hasWaited ? "You have left the lobby" : "Joining the lobby…";
        }
    }

    Ref<RoomClient> client;
    bool hasWaited = false;
};

/// Leaves the lobby's room with its scene. Otherwise the next scene would be published there, take along all who
/// wait, and turn away everyone who comes later.
class LobbyExit final : public Component {
    void OnFirstFrame() override { client = Messaging::NetworkScene::FindInPeer<RoomClient>(*this); }

    void OnDisable() override {
        if (client && client->Room().UUID() == Object().Require<LobbyService>().LobbyRoom) client->Leave();
    }

    Ref<RoomClient> client;
};

void BuildExhibit(SceneObject& exhibit) {
    auto& lobby = exhibit.Add<LobbyService>();
    exhibit.Add<LobbyExit>();
    const int group = lobby.GroupSize + 1;
    AddGuide(exhibit, {-0.8F, 1.45F, 2.5F}, "Lobby",
             fmt::format("Everyone who opens this scene waits in the same room. As soon as {} are here, they move on "
                         "together to a room of their own.\n\nStart more copies with --scene Lobby to fill the seats.",
                         group));

    SceneObject& board = AddBoard(exhibit, "Status", {0.8F, 1.45F, 2.5F}, {0.66F, 0.24F});
    auto& status = board.Add<LobbyStatus>();
    status.lobby = lobby;
    status.headline = AddTitle(board, "Lobby");
    status.headline->style.alignment = Anchor::Center;
    AddSpacer(board);
    SceneObject& seats = AddRow(board, "Seats");
    for (int i = 0; i < group; ++i) {
        PlacementOf(*status.seats.emplace_back(AddIcon(seats, Icon::Person))) = Placement::Fixed({84, 84});
    }
    AddSpacer(board);
}

}  // namespace

SceneDefinition LobbyScene() {
    return ExhibitScene("Lobby", "scenes/lobby", BuildExhibit);
}

}  // namespace Vorn::App
