/*
 * Builds a standing mirror: a wooden frame, a painted sky, and a glass that shows the mirror's
 * picture on a canvas. Layers keep the frame and the glass out of that picture, so its camera can
 * look through them from behind. A switch on the glass turns the costly drawing on and off by
 * where the main camera is and looks.
 */
#include "apps/vorn/avatars/framed_mirror.h"

#include "apps/vorn/art/palette.h"
#include "apps/vorn/player/player_rig.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/engine/ui/ui.h"

namespace Vorn::App {
namespace {

using namespace Primitives;
using Samples::Social::Mirror;

constexpr Vector2 GlassSize{1.2F, 1.8F};
// From the floor, where the stand's origin is: the glass reaches from 0.4 to 2.2 m.
constexpr Vector3 GlassCenter{0, 1.3F, 0};
constexpr float PixelsPerMetre = 500;

/// The mirror's camera stands behind the frame, and must see through it.
constexpr int FrameLayer = PlayerRig::OwnHeadLayer + 1;

/// A mirror draws the whole scene once more, so it rests while the player cannot see its face.
class MirrorSwitch final : public Component {
    void OnFrame() override {
        const Camera* camera = Camera::Main();
        // Without a camera the mirror keeps its last state.
        if (!camera) return;
        const Vector3 toGlass = GetTransform().Position() - camera->GetTransform().Position();
        // The face is on the glass's -z side, so a player in front of it looks along its forward
        // axis and the product is positive.
        const bool beforeItsFace = glm::dot(toGlass, GetTransform().Forward()) > 0;
        // Measures how far ahead the glass's middle is. Up to half its width, 0.6 m, behind the
        // player still counts, because an edge may be in view when they stand close beside it.
        const bool notBehindPlayer = glm::dot(toGlass, camera->GetTransform().Forward()) > -GlassSize.x / 2;
        // Switches the mirror and not the object, so that this component keeps running and can
        // turn it on again.
        Object().Require<Mirror>().SetEnabled(beforeItsFace && notBehindPlayer);
    }
};

MeshData FrameShape() {
    constexpr float Rail = 0.08F;
    // To the middle of the rails: 0.63 m sideways and 0.93 m up. Their inner edge is at 0.63 -
    // 0.04 = 0.59 m, so they cover the outer centimetre of the glass and hide its border.
    const Vector2 reach = (GlassSize + Rail) / 2.0F - 0.01F;
    const float height = GlassCenter.y + reach.y + Rail;

    // A board at the back, 1.5 to 3.5 cm behind the glass, which leaves room for the sky at 0.8
    // cm.
    MeshData wood = Box({GlassSize, 0.02F}).Moved(GlassCenter + Axis::Forward * 0.025F);
    MeshData trim;
    for (const float side : {-1.0F, 1.0F}) {
        const float x = side * reach.x;
        wood.Append(RoundedBox({2 * reach.x, Rail, Rail}, 0.02F).Moved(GlassCenter + Axis::Up * side * reach.y));
        wood.Append(RoundedBox({Rail, height, Rail + 0.02F}, 0.025F).Moved({x, height / 2, 0}));
        trim.Append(RoundedBox({0.12F, 0.07F, 0.56F}, 0.03F).Painted(Palette::Slate).Moved({x, 0.035F, 0}));
        trim.Append(Sphere(0.055F, 18).Painted(Palette::Gold).Moved({x, height + 0.04F, 0}));
    }
    // The two are kept apart until here because painting the wood colours all of it, and would
    // cover the slate and gold.
    return trim.Append(wood.Painted(Palette::Wood));
}

/// Shows through the picture where that has nothing but sky.
MeshData PaintedSky() {
    const Daylight daylight;
    MeshData sky = Quad(GlassSize);
    // At the top edge the colour is 70% of the way from horizon to zenith.
    for (Vertex& vertex : sky.vertices) vertex.color = Lerp(daylight.horizon, daylight.zenith, 0.7F * vertex.uv.y);
    return sky;
}

void BuildGlass(SceneObject& glass) {
    // The mirror leaves this layer out, and so does not draw its own canvas.
    glass.layer = Layers::UI;
    glass.GetTransform().SetLocalPosition(GlassCenter);
    glass.Add<Rectangle>().placement = Placement::Fixed(GlassSize);
    glass.Add<Canvas>();
    glass.Add<CanvasScaler>().pixelsPerUnit = PixelsPerMetre;

    auto& image = glass.Add<RawImage>();
    // Runs from 1 to 0 across, which swaps left and right as a mirror does.
    image.uv = {{1, 0}, {0, 1}};
    image.color = Color::Hex(0xF0F8FA);

    glass.Add<MirrorSwitch>();
    auto& mirror = glass.Add<Mirror>();
    mirror.defaultConfig = {.renderMode = Mirror::RenderMode::Layers,
                            .layers = Layers::All & ~Layers::Mask(FrameLayer) & ~Layers::Mask(Layers::UI)};
    // A stand-alone headset cannot afford to draw the whole scene once more.
    mirror.platformConfigs = {
        {RuntimePlatform::Android, {.resolutionMultiplier = 0.6F, .renderMode = Mirror::RenderMode::AvatarOnly}}};
}

}  // namespace

Mirror& AddMirror(SceneObject& parent, const Vector3& position, float yaw) {
    const auto build = [&](SceneObject& stand) {
        stand.layer = FrameLayer;
        stand.GetTransform().SetLocalPose(position, Euler(0, yaw, 0));
        AddShape(stand, "Frame", FrameShape(), {.gloss = 0.35F});
        AddShape(stand, "Sky", PaintedSky(), {.shading = Shading::Unlit}, GlassCenter + Axis::Forward * 0.008F);
        stand.AddChild("Glass", BuildGlass);
    };
    // `BuildGlass` has added the mirror by now, so the search finds one. Inactive objects are
    // included for a parent that is switched off.
    return *parent.AddChild("Mirror", build).FindInSubtree<Mirror>(Inactive::Include);
}

}  // namespace Vorn::App
