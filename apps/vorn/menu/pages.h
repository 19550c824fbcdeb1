#pragma once

// The menu's pages, and the pieces that they share. All of it is built asleep.

#include <map>

#include "apps/vorn/art/widgets.h"
#include "vorn/samples/social/menu/panel_switcher.h"
#include "vorn/samples/social/menu/social_menu.h"
#include "vorn/samples/social/names/name_manager.h"

namespace Vorn::App {

/// In metres.
inline constexpr Vector2 MenuSize{1.08F, 0.66F};

enum class Page { Room, Browse, Details, JoinByCode, NewRoom, People, Scenes, Avatar, Skins, Name };

/// A handle to the pages of one menu, of which one shows at a time.
class Pages {
public:
    /// Adds every page to `container`, as a column that holds only its heading.
    Pages(SceneObject& container, Samples::SocialMenu& menu);

    SceneObject& operator[](Page page) const { return *columns.at(page); }
    Action GoTo(Page page) const;

    Samples::SocialMenu& menu;
    Samples::PanelSwitcher& switcher;

private:
    std::map<Page, Ref<SceneObject>> columns;
};

// These fill the pages.
void BuildRoomPage(const Pages& pages);
void BuildBrowsePages(const Pages& pages);
void BuildTypingPages(const Pages& pages, Samples::Social::NameManager& names);
void BuildPeoplePage(const Pages& pages);
void BuildScenesPage(const Pages& pages);
void BuildAvatarPages(const Pages& pages);

/// Has `button` call a member function of `target`, and returns the button.
template <class Target, class Method>
Button& Bind(Button& button, Target& target, Method method) {
    button.onClick.AddListener(&target, method);
    return button;
}

/// Keeps a widget from sharing the width of its row.
void SetWidth(const Component& widget, float width);
/// The line grows with the text.
Label& Enlarged(Label& label, float size);
SpriteImage& Enlarged(SpriteImage& icon, float side);

/// A card that takes the spare room and centres a column of children in it.
SceneObject& AddWell(SceneObject& parent, std::string name, const Color& color = Palette::Card);

/// Says, in the middle of the spare room, why there is nothing to show. Returns a column that may take a button.
SceneObject& AddNotice(SceneObject& parent, Icon icon, std::string headline, std::string hint);

/// A button with a large icon above its text.
Button& AddTile(SceneObject& parent, Icon icon, std::string text, Action action = {});

/// A tick in the object's corner, which shows while `isChosen` holds.
void AddTick(SceneObject& object, std::function<bool()> isChosen);

}  // namespace Vorn::App
