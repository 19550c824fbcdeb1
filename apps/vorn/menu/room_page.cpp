#include "vorn/menu/pages.h"
#include "vorn/samples/social/rooms/current_room_panel.h"
#include "vorn/samples/social/rooms/room_buttons.h"

namespace Vorn::App {
namespace {

using namespace Samples;

void AddRoomName(SceneObject& parent, SocialMenu& menu) {
    Label& name = Enlarged(AddTitle(parent, "Room Name"), 32);
    EachFrame(name.Object(), [&name, &menu] {
        const auto* client = menu.RoomClient();
        name.text = client && !client->Room().Name().empty() ? client->Room().Name() : "Unnamed room";
    });
}

SceneObject& AddInRoomPanel(SceneObject& card, SocialMenu& menu) {
    SceneObject& panel = AddColumn(card, "In Room");
    SceneObject& top = AddRow(panel);
    AddRoomName(top, menu);
    auto& leave = top.Add<LeaveRoomButton>();
    leave.mainMenu = menu;
    SetWidth(Bind(AddButton(top, Icon::Leave, "Leave", {}, Palette::Destructive), leave, &LeaveRoomButton::LeaveRoom),
             170);

    SceneObject& field = AddWell(panel, "Code", Palette::Field);
    field.Require<LayoutGroup>().spacing = 0;
    Enlarged(AddNote(field, "Others can join you with this code", Anchor::Center), 24);
    Label& code = Enlarged(AddTitle(field, "Join Code"), 96);
    code.style.alignment = Anchor::Center;
    code.color = Palette::Highlight;
    panel.Add<CurrentRoomPanelControl>().Joincode = code;
    return panel;
}

}  // namespace

void BuildRoomPage(const Pages& pages) {
    SceneObject& page = pages[Page::Room];
    SceneObject& card = AddWell(page, "Current Room");
    auto& current = card.Add<CurrentRoomPanel>();
    current.mainMenu = pages.menu;
    current.notInRoomPanel = AddNotice(card, Icon::Globe, "You are not in a room", "Join one, or start your own.");
    current.inRoomPanel = AddInRoomPanel(card, pages.menu);
    current.inRoomPanel->SetActive(false);
    current.control = current.inRoomPanel->Require<CurrentRoomPanelControl>();
    current.background = card.Require<SpriteImage>();
    current.backgroundHighlightOnJoinColor = Palette::Accent;
    current.highlightOnJoinTimeSeconds = 0.8F;

    SceneObject& ways = AddRow(page, "Ways In");
    AddTile(ways, Icon::Globe, "Browse", pages.GoTo(Page::Browse));
    AddTile(ways, Icon::Key, "Join by code", pages.GoTo(Page::JoinByCode));
    AddTile(ways, Icon::Plus, "New room", pages.GoTo(Page::NewRoom));
}

}  // namespace Vorn::App
