/*
 * Assembles menus, signs and controls from scene objects with layout, image, text and input
 * components. The Make functions furnish an object that exists, while the Add functions create a
 * child and furnish it with the same helpers. Both rely on MakeElement, which puts an object on
 * the UI layer and gives it a Rectangle with a placement. A caller may change that placement
 * afterwards through PlacementOf, as several functions here do themselves.
 */
#include "apps/vorn/art/widgets.h"

#include "vorn/xr/pointing/xr_ui_canvas.h"

namespace Vorn::App {
namespace {

using namespace Metrics;

// Sizes here are thus in millimetres, as long as no parent is scaled: PanelRadius is 3 cm.
constexpr float UnitsPerMetre = 1000;
constexpr float PanelRadius = 30;
constexpr float CardPadding = 20;
// More than half the height of each pill here, the tallest being a switch of 40, so that their
// ends are round.
constexpr float FullyRound = 1000;
// What controls start from: a height fixed at Target, and a share of the width on top of that
// least size.
constexpr Placement ControlPlacement{.size = {Target, Target}, .fill = {1, 0}};

Rectangle& MakeElement(SceneObject& object, const Placement& placement) {
    object.layer = Layers::UI;
    return object.Add<Rectangle>([&](Rectangle& rectangle) { rectangle.placement = placement; });
}

// If given, build runs inside the callback of AddChild, once the placement is set.
SceneObject& AddElement(SceneObject& parent, std::string name, const Placement& placement, const Builder& build = {}) {
    return parent.AddChild(std::move(name), [&](SceneObject& element) {
        MakeElement(element, placement);
        if (build) build(element);
    });
}

SpriteImage& AddBackground(SceneObject& object, const Color& color, float radius = CornerRadius) {
    return object.Add<SpriteImage>([&](SpriteImage& image) {
        image.color = color;
        image.cornerRadius = radius;
    });
}

/// A part of a control's look. Only the control's own background is pointable, so that a pointer which slips from one
/// part to another still clicks.
SceneObject& AddPill(SceneObject& parent, std::string name, const Placement& placement, const Color& color) {
    SceneObject& pill = AddElement(parent, std::move(name), placement);
    AddBackground(pill, color, FullyRound).pointable = false;
    return pill;
}

// Gives each group the common Gap. A caller that needs another spacing sets it on the returned
// group, as AddLines does.
template <std::derived_from<LayoutGroup> Group>
Group& AddLayout(SceneObject& object, const Vector2& alignment, const Vector2& padding = {}) {
    return object.Add<Group>([&](Group& group) {
        group.alignment = alignment;
        group.padding = padding;
        group.spacing = Gap;
    });
}

Label& AddText(SceneObject& parent, std::string text, const TextStyle& style, const Color& color = Palette::Text) {
    // A single line reserves its own height: size 20 with a spacing of 1.2 takes 24. Text that
    // wraps also asks for a share of the height, as its number of lines is not known here.
    const Placement placement{.size = {0, style.size * style.lineSpacing}, .fill = {1, style.wraps ? 1 : 0}};
    // Copies the text as the object's name, so this has to come before the text is moved into the
    // label.
    auto& label = AddElement(parent, text, placement).Add<Label>();
    label.text = std::move(text);
    label.style = style;
    label.color = color;
    return label;
}

TextStyle OneLine(float size, FontWeight weight, const Vector2& alignment) {
    return {.size = size, .weight = weight, .alignment = alignment, .wraps = false, .ellipsis = true};
}

Button& MakeBlankButton(SceneObject& object, Action action, const Color& color) {
    MakeElement(object, ControlPlacement);
    AddBackground(object, color);
    auto& button = object.Add<Button>();
    // An empty action adds no listener, so that a click finds nothing empty to call.
    if (action) button.onClick.AddListener(std::move(action));
    return button;
}

/// Returns the placement of the caption, which spans the button but for a margin.
Placement& AddCaption(const Button& button, std::string text, const Vector2& alignment) {
    Label& caption = AddText(button.Object(), std::move(text), OneLine(TextSize, FontWeight::SemiBold, alignment));
    // Replaces the name that AddText took from the text, so that it is the same for each button.
    caption.Object().name = "Caption";
    PlacementOf(caption).margin.x = Gap / 2;
    return PlacementOf(caption);
}

// Draws a single state. AddToggle makes one switch for each state and leaves the choice to the
// Toggle.
SceneObject& AddSwitch(SceneObject& parent, bool on) {
    SceneObject& track =
        AddPill(parent, on ? "On" : "Off", Placement::Fixed({72, 40}), on ? Palette::Accent : Palette::Field);
    // A knob of 30 in a track of 40 leaves 5 above and below, equal to the margin at its side, so
    // it sits evenly in the round end.
    const Placement knob{.size = {30, 30}, .fill = {}, .anchor = on ? Anchor::Right : Anchor::Left, .margin = {5, 0}};
    AddPill(track, "Knob", knob, on ? Palette::Text : Palette::MutedText);
    return track;
}

}  // namespace

// Refers into the widget's Rectangle, so writing to the result changes the widget, even though the
// object is const here. The object must have a Rectangle, as those from MakeElement do.
Placement& PlacementOf(const SceneObject& widget) {
    return widget.Require<Rectangle>().placement;
}

Placement& PlacementOf(const Component& widget) {
    return PlacementOf(widget.Object());
}

void MakeSign(SceneObject& object, const Vector2& metres) {
    // The sign is laid out in units and then scaled down: 1.2 by 0.8 metres become 1200 by 800
    // units at a scale of 0.001. Any scale the object had before is replaced.
    object.GetTransform().SetLocalScale(Vector3(1 / UnitsPerMetre));
    MakeElement(object, Placement::Fixed(metres * UnitsPerMetre));
    object.Add<Canvas>();
    object.Add<CanvasScaler>();
    AddBackground(object, Palette::Panel, PanelRadius);
    AddLayout<ColumnLayout>(object, Anchor::Top, Vector2(PanelPadding));
}

SceneObject& AddSign(SceneObject& parent, std::string name, const Vector2& metres) {
    return parent.AddChild(std::move(name), [&](SceneObject& sign) { MakeSign(sign, metres); });
}

void MakePanel(SceneObject& object, const Vector2& metres) {
    MakeSign(object, metres);
    // A sign has neither of these two components, as it is only for show. In all else a panel is
    // the same.
    object.Add<GraphicRayCaster>();
    object.Add<XR::XRUICanvas>();
}

SceneObject& AddPanel(SceneObject& parent, std::string name, const Vector2& metres) {
    return parent.AddChild(std::move(name), [&](SceneObject& panel) { MakePanel(panel, metres); });
}

SceneObject& AddRow(SceneObject& parent, std::string name) {
    SceneObject& row = AddElement(parent, std::move(name), Placement::Height(0));
    AddLayout<RowLayout>(row, Anchor::Center);
    return row;
}

SceneObject& AddColumn(SceneObject& parent, std::string name) {
    SceneObject& column = AddElement(parent, std::move(name), {});
    AddLayout<ColumnLayout>(column, Anchor::Top);
    return column;
}

SceneObject& AddLines(SceneObject& parent, std::string name) {
    SceneObject& lines = AddElement(parent, std::move(name), Placement::Height(0));
    // Replaces the Gap set by AddLayout, so that the lines stand together as one block.
    AddLayout<ColumnLayout>(lines, Anchor::Center).spacing = 0;
    return lines;
}

SceneObject& AddGrid(SceneObject& parent, std::size_t columns, const Vector2& cellSize, std::string name) {
    SceneObject& object = AddElement(parent, std::move(name), Placement::Height(0));
    auto& grid = AddLayout<GridLayout>(object, Anchor::Top);
    grid.columns = columns;
    grid.cellSize = cellSize;
    return object;
}

// Has a placement but nothing to draw, so it is simply empty room in the parent's layout.
SceneObject& AddSpacer(SceneObject& parent) {
    return AddElement(parent, "Spacer", {});
}

SpriteImage& MakeCard(SceneObject& object, const Color& color) {
    MakeElement(object, ControlPlacement);
    // Leaves CardPadding at the sides and Gap above and below. The group sits on the card itself,
    // so what is added to the card lines up from the left.
    AddLayout<RowLayout>(object, Anchor::Left, {CardPadding, Gap});
    return AddBackground(object, color);
}

SceneObject& AddCard(SceneObject& parent, std::string name, const Color& color) {
    return parent.AddChild(std::move(name), [&](SceneObject& card) { MakeCard(card, color); });
}

// Nests a window and a column of two buttons in a row, with the entries inside the window. The
// result is the object of the entries, not the outer row, so that callers can add to it directly.
SceneObject& AddScrollList(SceneObject& parent, std::string name) {
    SceneObject& list = AddRow(parent, std::move(name));
    // High enough for two buttons of Target with the column's Gap between them.
    PlacementOf(list) = {.size = {0, 2 * Target + Gap}};
    SceneObject& window = AddElement(list, "Window", {});
    SceneObject& entries = AddColumn(window, "Entries");
    SceneObject& controls = AddColumn(list, "Scrolling");
    PlacementOf(controls) = Placement::Width(Target);
    // Hidden at first. The ScrollView receives the object below and has charge of it from then on.
    controls.SetActive(false);

    window.Add<ScrollView>([&](ScrollView& view) {
        view.content = entries.Require<Rectangle>();
        view.controls = controls;
        view.upButton = AddIconButton(controls, Icon::Up);
        view.downButton = AddIconButton(controls, Icon::Down);
        // Drops the fixed square that AddIconButton set, so that both buttons take the default
        // placement in their column.
        PlacementOf(*view.upButton) = PlacementOf(*view.downButton) = {};
    });
    return entries;
}

Label& AddTitle(SceneObject& parent, std::string text) {
    return AddText(parent, std::move(text), OneLine(TitleSize, FontWeight::SemiBold, Anchor::Left));
}

Label& AddLabel(SceneObject& parent, std::string text, const Vector2& alignment) {
    return AddText(parent, std::move(text), OneLine(TextSize, FontWeight::Regular, alignment));
}

Label& AddNote(SceneObject& parent, std::string text, const Vector2& alignment) {
    return AddText(parent, std::move(text), OneLine(NoteSize, FontWeight::Regular, alignment), Palette::MutedText);
}

Label& AddParagraph(SceneObject& parent, std::string text, const Vector2& alignment) {
    return AddText(parent, std::move(text),
                   {.size = TextSize, .alignment = alignment, .lineSpacing = 1.35F, .ellipsis = true});
}

SpriteImage& AddIcon(SceneObject& parent, Icon icon, const Color& color) {
    auto& image = AddElement(parent, std::string(NameOf(icon)), Placement::Fixed(Vector2(IconSide))).Add<SpriteImage>();
    image.sprite = SpriteOf(icon);
    image.color = color;
    // Lets the pointer through to the background of the button or card that the icon lies on.
    image.pointable = false;
    return image;
}

RawImage& AddPicture(SceneObject& parent, std::string name, const Vector2& size) {
    auto& picture = AddElement(parent, std::move(name), Placement::Fixed(size)).Add<RawImage>();
    picture.cornerRadius = CornerRadius;
    return picture;
}

Button& AddButton(SceneObject& parent, std::string text, Action action, const Color& color) {
    // The text is copied for the name first, and only then moved into the caption.
    SceneObject& object = parent.AddChild(text);
    return MakeButton(object, std::move(text), std::move(action), color);
}

Button& MakeButton(SceneObject& object, std::string text, Action action, const Color& color) {
    Button& button = MakeBlankButton(object, std::move(action), color);
    AddCaption(button, std::move(text), Anchor::Center);
    return button;
}

Button& AddButton(SceneObject& parent, Icon icon, std::string text, Action action, const Color& color) {
    Button& button = MakeBlankButton(parent.AddChild(text), std::move(action), color);
    Placement& symbol = PlacementOf(AddIcon(button.Object(), icon));
    symbol.anchor = Anchor::Left;
    symbol.margin.x = CardPadding;

    // No layout group, whose least size would make this button wider than the plain ones in its row.
    constexpr float Indent = CardPadding + IconSide + Gap;
    Placement& caption = AddCaption(button, std::move(text), Anchor::Left);
    // The margin narrows the caption on both sides and the offset shifts it right. With an Indent
    // of 60, each side loses 30 and the shift is 30, so the left edge moves by 60, past the icon,
    // and the right edge stays put.
    caption.margin.x += Indent / 2;
    caption.offset.x = Indent / 2;
    return button;
}

Button& AddPrimaryButton(SceneObject& parent, std::string text, Action action) {
    return AddButton(parent, std::move(text), std::move(action), Palette::Accent);
}

Button& AddIconButton(SceneObject& parent, Icon icon, Action action, const Color& color) {
    Button& button = MakeBlankButton(parent.AddChild(std::string(NameOf(icon))), std::move(action), color);
    // Takes back the share of the width in ControlPlacement, which leaves a square of Target by
    // Target.
    PlacementOf(button).fill = {0, 0};
    AddIcon(button.Object(), icon);
    return button;
}

Toggle& AddToggle(SceneObject& parent, std::string text, bool on, std::function<void(bool)> onChanged) {
    SceneObject& row = AddCard(parent, text);
    AddLabel(row, std::move(text));
    return row.Add<Toggle>([&](Toggle& toggle) {
        toggle.shownWhenOn = AddSwitch(row, true);
        toggle.shownWhenOff = AddSwitch(row, false);
        // Comes after both switches are assigned, so that the Toggle has them when its state is
        // set.
        toggle.SetOn(on);
        // Added after SetOn, so that the caller is not told of the initial state.
        if (onChanged) toggle.onChanged.AddListener(std::move(onChanged));
    });
}

Slider& AddSlider(SceneObject& parent, std::string name, float value, float minValue, float maxValue) {
    SceneObject& object = AddElement(parent, std::move(name), ControlPlacement);
    AddBackground(object, Colors::Clear);  // The target is far higher than the track.
    SceneObject& track = AddPill(object, "Track", Placement::Height(12), Palette::Control);
    return object.Add<Slider>([&](Slider& slider) {
        slider.bar = AddPill(track, "Bar", {}, Palette::Accent).Require<Rectangle>();
        // A child of the whole control and not of the track, as it is 34 high and the track only
        // 12.
        slider.handle = AddPill(object, "Handle", Placement::Fixed({34, 34}), Palette::Text).Require<Rectangle>();
        slider.minValue = minValue;
        slider.maxValue = maxValue;
        // Set last, once the range that it belongs to is known.
        slider.SetValue(value);
    });
}

}  // namespace Vorn::App
