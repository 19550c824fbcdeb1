#pragma once

// The pieces that every menu and sign is built from. Within a panel, a unit is a millimetre.
//
//     SceneObject& panel = AddPanel(room, "Exit", {0.6F, 0.3F});
//     AddTitle(panel, "Leave this room?");
//     AddSpacer(panel);
//     SceneObject& choices = AddRow(panel);
//     AddButton(choices, "Stay", stay);
//     AddButton(choices, "Leave", leave, Palette::Destructive);
//
// Unless it says otherwise, a widget has a fixed height and shares the width of its row, or fills that of its column.
// Its object is named after its text or icon. The `Make` functions furnish an existing object, such as a template's
// root.

#include <functional>
#include <string>

#include "apps/vorn/art/icons.h"
#include "apps/vorn/art/palette.h"
#include "vorn/engine/ui/ui.h"

namespace Vorn::App {

namespace Metrics {

inline constexpr float Target = 64;  ///< The least side of what a ray must hit.
inline constexpr float Gap = 12;
inline constexpr float PanelPadding = 28;
inline constexpr float CornerRadius = 14;
inline constexpr float IconSide = 34;

inline constexpr float TitleSize = 36;
inline constexpr float TextSize = 26;
inline constexpr float NoteSize = 21;

}  // namespace Metrics

/// May be empty, for a button whose listener is added later.
using Action = std::function<void()>;

/// For giving a widget another size than its usual one.
Placement& PlacementOf(const SceneObject& widget);
Placement& PlacementOf(const Component& widget);

// Containers

/// A canvas with a background, which holds its children in a column and lets pointers pass. It sets the object's scale,
/// and is read from its -z side. One that is read from afar goes under a parent that enlarges it.
void MakeSign(SceneObject& object, const Vector2& metres);
SceneObject& AddSign(SceneObject& parent, std::string name, const Vector2& metres);

/// A sign that the player's pointers work.
void MakePanel(SceneObject& object, const Vector2& metres);
SceneObject& AddPanel(SceneObject& parent, std::string name, const Vector2& metres);

/// As high as its highest child.
SceneObject& AddRow(SceneObject& parent, std::string name = "Row");
/// Takes the spare room, both ways, and fills from the top.
SceneObject& AddColumn(SceneObject& parent, std::string name = "Column");
/// A column without gaps, for a label with a note under it.
SceneObject& AddLines(SceneObject& parent, std::string name = "Lines");
SceneObject& AddGrid(SceneObject& parent, std::size_t columns, const Vector2& cellSize, std::string name = "Grid");
/// Takes the spare room, which pushes its neighbours apart.
SceneObject& AddSpacer(SceneObject& parent);

/// A row on a background, such as an entry of a list. Returns the background.
SpriteImage& MakeCard(SceneObject& object, const Color& color = Palette::Card);
SceneObject& AddCard(SceneObject& parent, std::string name = "Card", const Color& color = Palette::Card);

/// Takes the spare room, and shows buttons for scrolling while its entries do not fit. Returns the entries' column.
SceneObject& AddScrollList(SceneObject& parent, std::string name = "List");

// Text and pictures

/// These are one line, which ends in "…" if it is too long.
Label& AddTitle(SceneObject& parent, std::string text);
Label& AddLabel(SceneObject& parent, std::string text, const Vector2& alignment = Anchor::Left);
Label& AddNote(SceneObject& parent, std::string text, const Vector2& alignment = Anchor::Left);
/// Wraps, and takes the spare room.
Label& AddParagraph(SceneObject& parent, std::string text, const Vector2& alignment = Anchor::TopLeft);

SpriteImage& AddIcon(SceneObject& parent, Icon icon, const Color& color = Palette::Text);
RawImage& AddPicture(SceneObject& parent, std::string name, const Vector2& size);

// Controls

Button& AddButton(SceneObject& parent, std::string text, Action action = {}, const Color& color = Palette::Control);
Button& MakeButton(SceneObject& object, std::string text, Action action = {}, const Color& color = Palette::Control);
/// The icon leads, and the text follows it.
Button& AddButton(SceneObject& parent, Icon icon, std::string text, Action action = {},
                  const Color& color = Palette::Control);
/// The one thing to do next on its panel.
Button& AddPrimaryButton(SceneObject& parent, std::string text, Action action = {});
/// A square.
Button& AddIconButton(SceneObject& parent, Icon icon, Action action = {}, const Color& color = Palette::Control);

/// A text with a switch at its right. The whole row is the target.
Toggle& AddToggle(SceneObject& parent, std::string text, bool on = false, std::function<void(bool)> onChanged = {});

Slider& AddSlider(SceneObject& parent, std::string name, float value = 0, float minValue = 0, float maxValue = 1);

}  // namespace Vorn::App
