/*
 * Assembles the whole menu: a window with a sidebar of tabs beside the pages, the name manager,
 * the spawner of markers, and the ways to call the menu up. `AddMenu` follows the order that the
 * references need: the name manager comes before the menu, since a typing page uses it, and the
 * `Pages` handle comes before the sidebar and the page builders, which reach their pages through
 * it. `AttachMenu` is a later step that ties a finished menu to a player's rig.
 */
#include "vorn/menu/menu.h"

#include "vorn/engine/physics/collider.h"
#include "vorn/menu/marker.h"
#include "vorn/menu/pages.h"
#include "vorn/menu/wrist_button.h"
#include "vorn/samples/social/marker/social_menu_indicator_spawner.h"
#include "vorn/samples/social/menu/social_menu_request_handler.h"
#include "vorn/samples/social/names/name_views.h"

namespace Vorn::App {
namespace {

using namespace Samples;
using Social::NameManager;

constexpr Vector3 PlaceInView{0, -0.06F, 0.9F};  // Just under the notifications.
constexpr float SidebarWidth = 224;
constexpr float SidebarGap = 28;

NameManager& AddNameManager(SceneObject& object) {
    return object.Add<NameManager>([](NameManager& names) {
        names.autoName = names.persistName = true;
        // Two lists of 20 words allow 20 * 20 = 400 different pairs with one word from each.
        names.nameComponents = {
            {{"Amber", "Bold", "Brave", "Bright", "Calm",  "Clever", "Cosy",  "Eager", "Gentle", "Happy",
              "Jolly", "Keen", "Kind",  "Lively", "Lucky", "Merry",  "Quiet", "Sunny", "Swift",  "Witty"}},
            {{"Acorn", "Aspen", "Birch", "Breeze", "Brook", "Cedar",  "Cloud", "Clover", "Comet", "Dune",
              "Ember", "Fern",  "Hazel", "Maple",  "Moss",  "Pebble", "Reed",  "River",  "Spark", "Willow"}},
        };
    });
}

/// It is lit on its page, and on the pages that one leads to.
void AddTab(SceneObject& sidebar, const Pages& pages, Icon icon, std::string text, std::vector<Page> section) {
    // The tab opens the first page of its section, so `section` must not be empty and its order
    // matters. The other pages only keep the tab lit.
    Button& tab = AddButton(sidebar, icon, std::move(text), pages.GoTo(section.front()));
    PlacementOf(tab).size.y = 76;
    // The colour follows the page that is active, not the last click, so it is also right when
    // another button leads there: with the details page open, the "Room" tab is lit. `pages` and
    // `section` are copied, since this runs long after the builder has returned.
    EachFrame(tab.Object(), [pages, section, &background = tab.Object().Require<SpriteImage>()] {
        const bool lit = std::ranges::any_of(section, [&](Page page) { return pages[page].IsActive(); });
        background.color = lit ? Palette::Accent : Palette::Card;
    });
}

/// It shows only in a headset.
void AddSeatedSwitch(SceneObject& sidebar, SocialMenu& menu) {
    const Toggle& seated = AddToggle(sidebar, "Seated", false, [&menu](bool on) {
        PlayerRig::Find()->SetSeated(on);
        menu.Request();  // The eyes have moved.
    });
    // The check runs on the sidebar and not on the row, since it is the row that it switches off
    // and must be able to switch on again.
    EachFrame(sidebar, [&row = seated.Object()] {
        const PlayerRig* rig = PlayerRig::Find();
        row.SetActive(rig && rig->IsInHeadset());
    });
}

void FillSidebar(SceneObject& sidebar, const Pages& pages) {
    using enum Page;
    PlacementOf(sidebar) = Placement::Width(SidebarWidth);
    AddTab(sidebar, pages, Icon::Globe, "Room", {Room, Browse, Details, JoinByCode, NewRoom});
    AddTab(sidebar, pages, Icon::People, "People", {People});
    AddTab(sidebar, pages, Icon::Scenes, "Scenes", {Scenes});
    AddTab(sidebar, pages, Icon::Shirt, "Avatar", {Avatar, Skins});
    AddTab(sidebar, pages, Icon::Person, "Name", {Name});
    AddSeatedSwitch(sidebar, pages.menu);
    // Takes up the height that is left, which puts the user's name at the bottom.
    AddSpacer(sidebar);

    SceneObject& user = AddLines(sidebar, "User");
    AddNote(user, "You are");
    user.Add<Social::UserPanelController>().nameText = AddLabel(user, {});
}

void BuildWindow(SceneObject& window, SocialMenu& menu, NameManager& names) {
    MakePanel(window, MenuSize);
    // Pointers pass through a trigger, but the mouse's ray for using things stops at it: a click on the menu is not
    // also one on the toy behind it.
    auto& shield = window.Add<BoxCollider>();
    // A collider is sized in the window's own units, so the size in metres is divided by the
    // window's scale. At a scale of 0.001, for example, a width of 1.08 would become 1080.
    // `MakePanel` therefore has to come first.
    shield.size = Vector3(MenuSize, 0.01F) / window.GetTransform().LocalScale();
    shield.isTrigger = true;

    SceneObject& body = AddRow(window, "Body");
    PlacementOf(body) = {};
    body.Require<LayoutGroup>().spacing = SidebarGap;
    SceneObject& sidebar = AddColumn(body, "Sidebar");
    // This creates every page with its heading, so the builders below only add to them. It comes
    // after the sidebar, which places the pages to the right of that. The handle is local:
    // whatever outlives this call copies it, or refers to the objects behind it.
    const Pages pages(AddColumn(body, "Pages"), menu);

    FillSidebar(sidebar, pages);
    BuildRoomPage(pages);
    BuildBrowsePages(pages);
    BuildTypingPages(pages, names);
    BuildPeoplePage(pages);
    BuildScenesPage(pages);
    BuildAvatarPages(pages);
}

void BuildMenu(SceneObject& root, NameManager& names) {
    // Put to sleep before anything is added, so that the pieces can be wired to one another before
    // they run.
    root.SetActive(false);
    auto& menu = root.Add<SocialMenu>();
    menu.state = SocialMenu::State::Closed;
    // The menu's place is given as the transform of an otherwise empty child: 0.06 m down and 0.9
    // m ahead.
    menu.spawnRelativeTransform = root.AddChild("Place in View").GetTransform();
    menu.spawnRelativeTransform->SetLocalPosition(PlaceInView);
    root.AddChild("Window", [&](SceneObject& window) { BuildWindow(window, menu, names); });
}

}  // namespace

SocialMenu& AddMenu(SceneObject& peer) {
    const SceneObject& social = peer.AddChild("Social", [](SceneObject& object) {
        NameManager& names = AddNameManager(object);
        auto& spawner = object.Add<SocialMenuIndicatorSpawner>();
        spawner.indicatorTemplate = MenuMarkerTemplate();
        spawner.socialMenu =
            object.AddChild("Menu", [&](SceneObject& root) { BuildMenu(root, names); }).Require<SocialMenu>();
    });
    // The menu's root is inactive, and a search that skipped inactive objects would miss it.
    return *social.FindInSubtree<SocialMenu>(Inactive::Include);
}

void AttachMenu(const PlayerRig& rig, SocialMenu& menu) {
    rig.Object().Add<SocialMenuRequestHandler>([&](SocialMenuRequestHandler& handler) {
        handler.socialMenu = menu;
        handler.source = rig.menuRequests;
    });
    AddWristButton(rig);
}

}  // namespace Vorn::App
