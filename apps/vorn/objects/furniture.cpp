/*
 * Furnishes scenes with tables, labels and boards, each combining a painted mesh or a panel with
 * the text or collider it needs. Tables and boards are added at a given place; a label is then
 * hung on a table, and a guide is a board with text on it. Panels are laid out at a small size and
 * enlarged by their transform, while the frame behind a board is built at its final size.
 */
#include "apps/vorn/objects/furniture.h"

#include "vorn/engine/graphics/graphics.h"
#include "vorn/engine/physics/collider.h"
#include "vorn/samples/objects/demos/readme.h"

namespace Vorn::App {
namespace {

using namespace Primitives;

constexpr float BoardScale = 2;

SceneObject& ScaledUp(SceneObject& panel, float scale) {
    panel.GetTransform().SetLocalScale(panel.GetTransform().LocalScale() * scale);
    return panel;
}

/// A backing for a panel of that size, on posts that reach `height` down from its middle.
MeshData BoardFrame(const Vector2& size, float height) {
    MeshData frame = RoundedBox({size + 0.04F, 0.05F}, 0.024F).Painted(Palette::Wood).Moved({0, 0, 0.03F});
    for (const float side : {-1.0F, 1.0F}) {
        frame.Append(
            Cylinder(0.025F, height, 14).Painted(Palette::Slate).Moved({side * size.x * 0.38F, -height / 2, 0.08F}));
    }
    return frame;
}

}  // namespace

SceneObject& AddAt(SceneObject& parent, std::string name, const Vector3& place, const Builder& build) {
    return parent.AddChild(std::move(name), [&](SceneObject& child) {
        // The place is set first, so that `build` can read it or override it.
        child.GetTransform().SetLocalPosition(place);
        if (build) build(child);
    });
}

void AddSolidBox(SceneObject& object, const Vector3& size, const Vector3& center) {
    object.Add<BoxCollider>([&](BoxCollider& box) {
        box.size = size;
        box.center = center;
    });
}

SceneObject& AddTable(SceneObject& parent, const Vector3& place, const Vector2& size) {
    const Vector3 top(size.x, 0.06F, size.y);
    const Vector3 topCenter(0, TableHeight - top.y / 2, 0);
    MeshData shape = RoundedBox(top, 0.02F).Painted(Palette::Wood).Moved(topCenter);
    for (const Vector2& corner : {Vector2(-1, -1), {-1, 1}, {1, -1}, {1, 1}}) {
        // The feet are 8 cm in from the edges: a top of 1.1 by 0.7 puts them at 0.47 and 0.27.
        // They reach from the ground to the middle of the top, which hides their ends.
        const Vector2 foot = corner * (size / 2.0F - 0.08F);
        shape.Append(
            Cone(0.02F, topCenter.y, 0.032F, 14).Painted(Palette::Slate).Moved({foot.x, topCenter.y / 2, foot.y}));
    }
    SceneObject& table = AddShape(parent, "Table", shape, {}, place).Object();
    AddSolidBox(table, top, topCenter);
    return table;
}

void AddTableLabel(SceneObject& table, float x, float depth, std::string name, std::string hint) {
    SceneObject& panel = ScaledUp(AddSign(table, name + " Label", {0.28F, 0.128F}), 1.55F);
    panel.GetTransform().SetLocalPose({x, TableHeight - 0.095F, -depth / 2 - 0.055F}, Euler(25, 0, 0));
    panel.Require<ColumnLayout>().padding.x = Metrics::Gap;
    SceneObject& lines = AddLines(panel);
    AddTitle(lines, std::move(name)).style.alignment = Anchor::Center;
    AddNote(lines, std::move(hint), Anchor::Center);
}

SceneObject& AddBoard(SceneObject& parent, std::string name, const Vector3& place, const Vector2& metres) {
    // The stand itself is not scaled, so its frame takes the enlarged size: a panel of 0.66 by
    // 0.36 needs a frame for 1.32 by 0.72.
    SceneObject& stand =
        AddShape(parent, name + " Stand", BoardFrame(metres * BoardScale, place.y), {}, place).Object();
    // Only half-way: turned fully, it looks skewed at the side of a flat screen.
    stand.GetTransform().SetRotation(LookRotation(stand.GetTransform().Position() * Vector3(0.5F, 0, 1)));
    return ScaledUp(AddPanel(stand, std::move(name), metres), BoardScale);
}

SceneObject& AddGuide(SceneObject& parent, const Vector3& place, std::string title, std::string text) {
    SceneObject& sign = AddBoard(parent, "Sign", place, {0.66F, 0.36F});
    // The readme copies the text, which the paragraph below then moves away.
    sign.Add<Samples::Readme>([&](Samples::Readme& note) { note.readme = text; });
    AddTitle(sign, std::move(title)).color = Palette::Highlight;
    AddParagraph(sign, std::move(text));
    return sign;
}

}  // namespace Vorn::App
