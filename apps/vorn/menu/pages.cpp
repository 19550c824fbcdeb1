/*
 * Creates the pages of a menu with their headings, and holds the small builders that the pages
 * share. A table drives the constructor: each of its rows becomes a column with a title, a close
 * button and, if it names a parent, a back button. Only the room page starts active, and from then
 * on the actions made by `GoTo` change pages through the one `PanelSwitcher`. Ticks are kept up to
 * date on every frame instead of being told about changes.
 */
#include "apps/vorn/menu/pages.h"

#include "apps/vorn/art/each_frame.h"

namespace Vorn::App {
namespace {

struct Heading {
    Page page;
    const char* title;
    std::optional<Page> parent;  ///< Where its back button leads, if it has no tab of its own.
};

// Every `Page` needs a row here, since `Pages::operator[]` throws for one without a column. A
// parent has to stand above its children: the back button looks up its column while the child's
// heading is built. With "Room details" above "Browse rooms", the constructor would throw.
constexpr Heading Headings[] = {
    {Page::Room, "Your room", {}},
    {Page::Browse, "Browse rooms", Page::Room},
    {Page::Details, "Room details", Page::Browse},
    {Page::JoinByCode, "Join by code", Page::Room},
    {Page::NewRoom, "New room", Page::Room},
    {Page::People, "People", {}},
    {Page::Scenes, "Scenes", {}},
    {Page::Avatar, "Your avatar", {}},
    {Page::Skins, "All skins", Page::Avatar},
    {Page::Name, "Your name", {}},
};

void AddHeading(const Pages& pages, const Heading& heading) {
    SceneObject& row = AddRow(pages[heading.page], "Heading");
    row.Require<LayoutGroup>().spacing = 20;
    if (heading.parent) AddIconButton(row, Icon::Back, pages.GoTo(*heading.parent));
    AddTitle(row, heading.title);
    // This puts the root of the menu to sleep, and with it all the pages, without switching to
    // another page.
    AddIconButton(row, Icon::Close, [&menu = pages.menu] { menu.Object().SetActive(false); });
}

}  // namespace

Pages::Pages(SceneObject& container, Samples::SocialMenu& menu)
    : menu(menu), switcher(container.Add<Samples::PanelSwitcher>()) {
    for (const Heading& heading : Headings) {
        // The column is stored before the heading is added, because `AddHeading` finds the page
        // through this map.
        columns[heading.page] = AddColumn(container, heading.title);
        columns[heading.page]->SetActive(heading.page == Page::Room);
        AddHeading(*this, heading);
    }
    switcher.defaultPanel = columns[Page::Room];
}

Action Pages::GoTo(Page page) const {
    // The page is looked up now, not on the click. The action refers to the switcher and the
    // page's object, not to this handle, and so may outlive it.
    return [&panels = switcher, &panel = (*this)[page]] { panels.SwitchPanel(panel); };
}

void SetWidth(const Component& widget, float width) {
    PlacementOf(widget).size.x = width;
    PlacementOf(widget).fill.x = 0;
}

Label& Enlarged(Label& label, float size) {
    label.style.size = size;
    // With a line spacing of 1.25, for example, a size of 32 would give a line of 40. A caller
    // that wants another height has to set it after this call.
    PlacementOf(label).size.y = size * label.style.lineSpacing;
    return label;
}

SpriteImage& Enlarged(SpriteImage& icon, float side) {
    PlacementOf(icon).size = Vector2(side);
    return icon;
}

SceneObject& AddWell(SceneObject& parent, std::string name, const Color& color) {
    SceneObject& well = AddColumn(parent, std::move(name));
    auto& layout = well.Require<LayoutGroup>();
    layout.alignment = Anchor::Center;
    layout.padding = {20, 20};

    auto& background = well.Add<SpriteImage>();
    background.color = color;
    background.cornerRadius = Metrics::CornerRadius;
    return well;
}

SceneObject& AddNotice(SceneObject& parent, Icon icon, std::string headline, std::string hint) {
    // The headline also names the object, so it is copied here and moved only into the title
    // below.
    SceneObject& notice = AddWell(parent, headline, Colors::Clear);
    Enlarged(AddIcon(notice, icon, Palette::MutedText), 72);
    SceneObject& lines = AddLines(notice);
    PlacementOf(lines).size.y = 96;
    Enlarged(AddTitle(lines, std::move(headline)), 32).style.alignment = Anchor::Center;
    Enlarged(AddNote(lines, std::move(hint), Anchor::Center), 24);
    return notice;
}

Button& AddTile(SceneObject& parent, Icon icon, std::string text, Action action) {
    Button& tile = AddButton(parent, std::move(text), std::move(action));
    PlacementOf(tile).size.y = 140;
    // The text is lowered and the icon raised, so that they do not overlap in the middle of the
    // button. The label is searched for among inactive objects too, since the menu is built
    // asleep.
    PlacementOf(*tile.Object().FindInSubtree<Label>(Inactive::Include)).offset.y = -32;
    PlacementOf(Enlarged(AddIcon(tile.Object(), icon, Palette::Highlight), 48)).offset.y = 22;
    return tile;
}

void AddTick(SceneObject& object, std::function<bool()> isChosen) {
    constexpr float Side = 38;
    SceneObject& tick = AddSpacer(object);
    tick.name = "Tick";
    PlacementOf(tick) = {.size = {Side, Side}, .fill = {}, .anchor = Anchor::TopRight, .margin = {8, 8}};

    auto& disc = tick.Add<SpriteImage>();
    disc.color = Palette::Accent;
    disc.cornerRadius = Side;
    // Pointers pass through the disc, so the corner of a button still takes clicks while it is
    // ticked.
    disc.pointable = false;
    Enlarged(AddIcon(tick, Icon::Check), 26);
    // The check runs on `object`, since a tick that has been switched off could not be relied on
    // to switch itself on again.
    EachFrame(object, [&tick, isChosen = std::move(isChosen)] { tick.SetActive(isChosen()); });
}

}  // namespace Vorn::App
