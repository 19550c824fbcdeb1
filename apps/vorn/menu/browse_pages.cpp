/*
 * Builds the list of rooms and the page of details about one of them. Listed rooms and the room
 * already joined share `MakeEntry`, and differ in what ends the card: a join button or a plain
 * label. An entry remembers the uuid of the room it was last bound to, and its details button
 * passes that to a callback, which looks the room up again, fills the details panel and switches
 * to it. The browser and the details panel are made before that callback, since it refers to both.
 */
#include "apps/vorn/menu/pages.h"
#include "vorn/samples/social/rooms/browse_panel_controller.h"
#include "vorn/samples/social/rooms/rooms_menu_info_panel.h"

namespace Vorn::App {
namespace {

using namespace Samples;
using Rooms::IRoom;
using Rooms::RoomClient;

// Shared by the join button and the "Joined" label, so that both kinds of entry line up.
constexpr float JoinWidth = 120;

/// Is called with the uuid of the room that the user wants to know more about.
using DetailsRequest = std::function<void(const std::string&)>;

/// A picture over a placeholder, which shows while there is none.
RawImage& AddPreview(SceneObject& parent, const Vector2& size) {
    SceneObject& frame = AddWell(parent, "Preview", Palette::Field);
    PlacementOf(frame) = Placement::Fixed(size);
    // The icon scales with the frame: 80 * 0.45 = 36 for a list entry, and 280 * 0.45 = 126 on the
    // details page.
    Enlarged(AddIcon(frame, Icon::Scenes, Palette::Control), size.y * 0.45F);
    RawImage& picture = AddPicture(frame, "Picture", size);
    // Taken out of the column's flow, the picture covers the icon instead of standing below it.
    PlacementOf(picture).floating = true;
    return picture;
}

BrowseMenuControl& MakeEntry(SceneObject& card, const DetailsRequest& showDetails) {
    MakeCard(card);
    card.Require<LayoutGroup>().padding.x = Metrics::Gap;
    auto& entry = card.Add<BrowseMenuControl>();
    entry.ScenePreview = AddPreview(card, {128, 80});
    SceneObject& lines = AddLines(card);
    entry.Name = AddLabel(lines, "Name");
    entry.SceneName = AddNote(lines, "Scene");

    // Both lambdas share this string: binding writes it and a click reads it. An entry that is
    // bound to another room thus needs no new button action. It is empty until the first binding.
    const auto uuid = std::make_shared<std::string>();
    entry.OnBind.AddListener([uuid](RoomClient&, const IRoom& room) { *uuid = room.UUID(); });
    SetWidth(AddButton(card, "Details", [uuid, showDetails] { showDetails(*uuid); }), 124);
    return entry;
}

ObjectTemplate EntryTemplate(const DetailsRequest& showDetails) {
    // The template is used after this function has returned, so the callback is held by value.
    const auto build = [showDetails](SceneObject& card) {
        BrowseMenuControl& entry = MakeEntry(card, showDetails);
        Button& button = AddPrimaryButton(card, "Join");
        auto& join = button.Object().Add<BrowseMenuControlJoinButton>();
        join.browseMenuControl = entry;
        SetWidth(Bind(button, join, &BrowseMenuControlJoinButton::Join), JoinWidth);
    };
    return {"Listed Room", build};
}

BrowseMenuControl& AddJoinedEntry(SceneObject& list, const DetailsRequest& showDetails) {
    SceneObject& card = list.AddChild("Joined Room");
    BrowseMenuControl& entry = MakeEntry(card, showDetails);
    Label& joined = AddLabel(card, "Joined", Anchor::Center);
    joined.color = Palette::Good;
    joined.style.weight = FontWeight::SemiBold;
    SetWidth(joined, JoinWidth);
    return entry;
}

Label& AddFact(SceneObject& table, std::string caption) {
    // The caption is copied for the row's name here, and moved only into the note below. The label
    // that is returned starts empty, for the details panel to fill.
    SceneObject& row = AddRow(table, caption);
    SetWidth(Enlarged(AddNote(row, std::move(caption)), Metrics::TextSize), 110);
    return AddLabel(row, {});
}

RoomsMenuInfoPanel& BuildDetailsPage(SceneObject& page) {
    SceneObject& card = AddWell(page, "Facts");
    auto& details = page.Add<RoomsMenuInfoPanel>();
    details.PreviewImage = AddPreview(card, {448, 280});
    AddSpacer(card);
    details.Name = Enlarged(AddTitle(card, {}), 32);
    details.Scene = AddFact(card, "Scene");
    details.ScenePath = AddFact(card, "Path");
    details.Uuid = AddFact(card, "ID");
    return details;
}

}  // namespace

void BuildBrowsePages(const Pages& pages) {
    SceneObject& page = pages[Page::Browse];
    auto& browser = page.Add<BrowsePanelController>();
    auto& details = BuildDetailsPage(pages[Page::Details]);
    // `pages` is copied, because the caller's handle is gone by the time of a click. The browser
    // and the panel are components of the pages, and can be held by reference.
    const DetailsRequest showDetails = [pages, &browser, &details](const std::string& uuid) {
        const IRoom* room = browser.FindRoom(uuid);
        // The room may have gone since the entry was bound. The click then does nothing, and the
        // list stays open.
        if (!room) return;
        // The panel is filled before the switch, so that it does not open with the facts of the
        // room that was looked at before.
        details.Bind(*room, *pages.menu.RoomClient());
        pages.switcher.SwitchPanel(details.Object());
    };

    browser.mainMenu = pages.menu;
    browser.roomListPanel = AddColumn(page, "Rooms");
    // The list starts hidden and the notice below does not, so the page never begins with both on
    // show.
    browser.roomListPanel->SetActive(false);
    SceneObject& list = AddScrollList(*browser.roomListPanel);
    browser.controlsRoot = list.GetTransform();
    // Added while the list is still empty, which makes the joined room its first child.
    browser.joinedControl = AddJoinedEntry(list, showDetails);
    browser.controlTemplate = EntryTemplate(showDetails);

    browser.noRoomsMessagePanel =
        AddNotice(page, Icon::Globe, "No rooms are listed", "Start one, and others will find it here.");
    SetWidth(AddPrimaryButton(*browser.noRoomsMessagePanel, "New room", pages.GoTo(Page::NewRoom)), 240);
}

}  // namespace Vorn::App
