/*
 * Models a head, a torso and two hands that have no joints between them, and fills in the
 * components that move them. The head and torso are plain meshes, while each hand is skinned to
 * four bones of its own and has its own animator. `Build` wires these parts into `FloatingAvatar`
 * and `HandAnimation`. `FloaterFigure` merges the same shapes into a single mesh, in a fixed pose.
 */
#include "apps/vorn/avatars/floater.h"

#include <cmath>

#include "apps/vorn/avatars/body_parts.h"
#include "apps/vorn/avatars/head.h"
#include "apps/vorn/avatars/skins.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/samples/social/avatar/floating_avatar.h"
#include "vorn/samples/social/avatar/hand_animation.h"

namespace Vorn::App {
namespace {

using namespace Primitives;

constexpr Vector3 NeckFromEyes = HeadFromEyes + Vector3(0, -0.14F, -0.01F);
constexpr float TorsoHeight = 0.5F;
constexpr float TorsoDepth = 0.85F;  ///< As a share of its width.

/// The outline of an egg that stands on its narrow end, from there (0) to the neck (1).
Vector2 TorsoOutline(float along) {
    // Runs from -1 at the bottom to 1 at the neck, so the height goes from -0.5 to 0 and the
    // radius is 0 at both ends. The factor with `rise` makes the upper half fuller: the radius is
    // 0.094 at a quarter of the way, but 0.125 at three quarters.
    const float rise = -std::cos(Pi * along);
    return {0.155F * std::sin(Pi * along) * (1 + 0.2F * rise), (rise - 1) * TorsoHeight / 2};
}

MeshData TorsoBand(float from, float to, int steps, Swatch swatch) {
    std::vector<Vector2> profile;
    // Includes both ends, so that bands which share a limit meet exactly.
    for (int step = 0; step <= steps; ++step) {
        profile.push_back(TorsoOutline(Lerp(from, to, static_cast<float>(step) / static_cast<float>(steps))));
    }
    return Dyed(Lathe(profile), swatch).Moved({}, {}, {1, 1, TorsoDepth});
}

MeshData Scarf() {
    MeshData scarf = Torus(0.078F, 0.034F, 24).Moved({0, -0.022F, 0.004F}, Euler(8, 0, 0));
    scarf.Append(RoundedBox({0.058F, 0.15F, 0.024F}, 0.012F).Moved({0.058F, -0.1F, 0.116F}, Euler(-17, 20, 6)));
    return Dyed(scarf, Swatch::Scarf);
}

/// With the neck at the origin.
MeshData TorsoShape() {
    MeshData torso = TorsoBand(0, 0.3F, 8, Swatch::Shirt);
    // The stripe is a band of its own, not a colour on the shirt, since a band takes one swatch.
    // The limits 0.3 and 0.34 must agree between neighbours, or a gap opens.
    torso.Append(TorsoBand(0.3F, 0.34F, 4, Swatch::Scarf)).Append(TorsoBand(0.34F, 1, 20, Swatch::Shirt));
    torso.Append(Scarf());
    for (const float along : {0.44F, 0.53F}) {
        // The outline's radius, flattened like the torso, is the depth of its front. For 0.53 that
        // puts the button at a height of -0.23 and 0.157 * 0.85 = 0.134 forward, half sunk into
        // the shirt.
        const Vector2 place = TorsoOutline(along);
        torso.Append(
            Dyed(Sphere(0.015F, 12), Swatch::White).Moved({0, place.y, place.x * TorsoDepth}, {}, {1, 1, 0.5F}));
    }
    return torso.Append(Dyed(Sphere(0.045F, 16), Swatch::Fur).Moved({0, -0.34F, -0.135F}));
}

struct Shapes {
    std::shared_ptr<Mesh> head = MakeMesh(HeadShape());
    std::shared_ptr<Mesh> torso = MakeMesh(TorsoShape());
    // Each hand has a skeleton of its own, so the bones count from 0.
    std::shared_ptr<Mesh> leftHand = MakeMesh(HandShape(Side::Left));
    std::shared_ptr<Mesh> rightHand = MakeMesh(HandShape(Side::Right));
};

Renderer& AddHand(SceneObject& root, Side side, std::shared_ptr<Mesh> shape, std::shared_ptr<Material> material) {
    SceneObject& hand = root.AddChild(side == Side::Left ? "Left Hand" : "Right Hand");
    // Needs the `HandAnimation` on the root already, for the name of the grip parameter that the
    // blends listen to. The palm is the hand's own origin here, unlike the astronaut's, whose hand
    // joint is the wrist.
    auto bones = AddFingers(hand, side, {}, hand.Add<Animator>(), root.Require<HandAnimation>().animatorGripParam);
    // The hand itself goes first, because `HandShape` gives the palm bone 0 and the fingers 1 to
    // 3.
    bones.insert(bones.begin(), hand.GetTransform());

    auto& renderer = hand.Add<SkinnedMeshRenderer>();
    renderer.mesh = std::move(shape);
    renderer.material = std::move(material);
    renderer.Bind(bones);
    return renderer;
}

void Build(SceneObject& root, const Shapes& shapes) {
    root.Add<Avatars::ThreePointTrackedAvatar>();
    // Added before the hands, since `AddHand` requires it.
    auto& grips = root.Add<HandAnimation>();
    auto& body = root.Add<Samples::FloatingAvatar>();

    // One material for all four parts, so they wear the same skin.
    const auto material = SkinMaterial();
    body.headRenderer = AddShape(root, "Head", shapes.head, material);
    body.torsoRenderer = AddShape(root, "Torso", shapes.torso, material);
    body.leftHandRenderer = AddHand(root, Side::Left, shapes.leftHand, material);
    body.rightHandRenderer = AddHand(root, Side::Right, shapes.rightHand, material);
    body.head = body.headRenderer->GetTransform();
    body.torso = body.torsoRenderer->GetTransform();
    body.leftHand = body.leftHandRenderer->GetTransform();
    body.rightHand = body.rightHandRenderer->GetTransform();
    // A child of the head, so the point swings with it when the player nods.
    body.baseOfNeckHint = AddJoint(body.head->Object(), "Base of Neck", NeckFromEyes);
    body.torsoFootCurve = {{0, 3}, {0.4F, 6}, {1.5F, 20}};
    body.torsoFacingCurve = {{0, 0}, {30, 40}, {90, 400}, {180, 900}};
    body.texturedAvatar = MakeAvatar(root, body.head->Object());

    grips.speed = 8;
    grips.leftHandAnimator = body.leftHand->Object().Require<Animator>();
    grips.rightHandAnimator = body.rightHand->Object().Require<Animator>();
}

}  // namespace

ObjectTemplate FloaterTemplate() {
    return {"Floater", [shapes = Shapes()](SceneObject& root) { Build(root, shapes); }};
}

MeshData FloaterFigure() {
    MeshData figure = HeadShape();
    figure.Append(TorsoShape().Moved(NeckFromEyes));
    // The left hand hangs low at the side. The right one is raised: its fingers point up and a
    // little outwards, and its thumb towards the head, which turns the palm to the front.
    figure.Append(HandShape(Side::Left).Moved({-0.23F, -0.44F, 0}, Euler(55, -10, 0)));
    return figure.Append(
        HandShape(Side::Right).Moved({0.26F, -0.14F, 0.02F}, LookRotation({0.3F, 1, 0}, -Axis::Right)));
}

}  // namespace Vorn::App
