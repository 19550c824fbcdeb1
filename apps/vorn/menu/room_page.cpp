/*
 * Builds the page that the menu starts on: a card about the current room, and below it three tiles
 * that lead to the ways into one. The card holds a notice and a panel for use inside a room, and
 * starts with the notice. `CurrentRoomPanel` is given both, while the label for the join code goes
 * to the control on the inner panel. The room's name and the headcount are read from the room
 * client on each frame.
 */
#include "apps/vorn/art/each_frame.h"
#include "apps/vorn/menu/pages.h"
#include "vorn/samples/social/rooms/current_room_panel.h"
#include "vorn/samples/social/rooms/room_buttons.h"

namespace Vorn::App {
namespace {

using namespace Samples;

std::string NameOf(const Rooms::IRoom& room) {
    // The replacement is for display only, and leaves the room's own name empty.
    return room.Name().empty() ? "Unnamed room" : room.Name();
}

std::string Headcount(std::size_t others) {
    // The local user is not among the others, hence the one that is added: 1 gives "2 people are
    // here". Zero has its own text, which also spares "1 people".
    return others == 0 ? "Only you are here" : std::to_string(others + 1) + " people are here";
}

Label& AddJoinCode(SceneObject& panel) {
    SceneObject& field = AddWell(panel, "Code", Palette::Field);
    field.Require<LayoutGroup>().spacing = 0;
    Enlarged(AddNote(field, "Others can join you with this code", Anchor::Center), 24);
    Label& code = Enlarged(AddTitle(field, "Join Code"), 96);
    code.style.alignment = Anchor::Center;
    code.color = Palette::Highlight;
    return code;
}

/// Below the code, so that a second click on "Create" or "Join" does not land on "Leave".
void AddFooter(SceneObject& panel, SocialMenu& menu) {
    SceneObject& footer = AddRow(panel, "Footer");
    SceneObject& lines = AddLines(footer);
    Label& name = Enlarged(AddTitle(lines, "Room Name"), 30);
    Label& headcount = AddNote(lines, "Headcount");
    // Both texts are read anew on each frame, so nothing has to listen for peers who come and go.
    // The menu must have its room client by the time this runs.
    EachFrame(lines, [&name, &headcount, &menu] {
        name.text = NameOf(menu.RoomClient()->Room());
        headcount.text = Headcount(menu.RoomClient()->Peers().size());
    });

    // The button is made without an action, since the component that acts on a click lives on the
    // button's own object and can only be added afterwards.
    Button& button = AddButton(footer, Icon::Leave, "Leave", {}, Palette::Destructive);
    auto& leave = button.Object().Add<LeaveRoomButton>();
    leave.mainMenu = menu;
    SetWidth(Bind(button, leave, &LeaveRoomButton::LeaveRoom), 170);
}

SceneObject& AddInRoomPanel(SceneObject& card, SocialMenu& menu) {
    SceneObject& panel = AddColumn(card, "In Room");
    panel.Require<LayoutGroup>().spacing = 20;
    panel.Add<CurrentRoomPanelControl>().Joincode = AddJoinCode(panel);
    AddFooter(panel, menu);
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
    // `AddInRoomPanel` put this control on the panel's own object, where `Require` finds it.
    current.control = current.inRoomPanel->Require<CurrentRoomPanelControl>();
    // The background that `AddWell` gave the card is the one to be highlighted, so no further
    // sprite is needed.
    current.background = card.Require<SpriteImage>();
    current.backgroundHighlightOnJoinColor = Palette::Accent;
    current.highlightOnJoinTimeSeconds = 0.8F;

    SceneObject& ways = AddRow(page, "Ways In");
    AddTile(ways, Icon::Globe, "Browse", pages.GoTo(Page::Browse));
    AddTile(ways, Icon::Key, "Join by code", pages.GoTo(Page::JoinByCode));
    AddTile(ways, Icon::Plus, "New room", pages.GoTo(Page::NewRoom));
}

}  // namespace Vorn::App
