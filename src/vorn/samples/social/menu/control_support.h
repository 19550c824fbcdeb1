#pragma once

// What the menu's controls have in common.

#include "vorn/samples/social/menu/social_menu.h"

namespace Vorn::Samples {

/// Logs that `control` does nothing for want of `what`.
void ReportMissing(const Component& control, std::string_view what);

/// The room client of a menu that may be missing itself; or null, quietly: for what may be called before the menu is
/// complete, or after it has gone.
Rooms::RoomClient* FindRoomClient(const Ref<SocialMenu>& menu);

/// The same, but the lack of one is logged as `control` doing nothing: for what a user asked for.
Rooms::RoomClient* FindRoomClientOrReport(const Component& control, const Ref<SocialMenu>& menu);

/// An active instance of a template whose root carries a `T`.
template <class T>
T& AddControl(SceneObject& parent, const ObjectTemplate& recipe) {
    SceneObject& object = parent.AddChild(recipe);
    object.SetActive(true);
    return object.Require<T>();
}

/// Adds or destroys controls at the end of the list until there are `count`. The others are kept for reuse.
template <class T>
void ResizeControls(std::vector<Ref<T>>& controls, std::size_t count, SceneObject& parent,
                    const ObjectTemplate& recipe) {
    while (controls.size() < count) controls.emplace_back(AddControl<T>(parent, recipe));
    for (; controls.size() > count; controls.pop_back()) controls.back()->Object().Destroy();
}

}  // namespace Vorn::Samples
