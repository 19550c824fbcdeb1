/*
 * Models the astronaut as meshes that are made once, and assembles a posable object from them for
 * each avatar. The suit, arms and hands are a single skinned mesh whose vertices name their bones
 * by number, so `Build` and `AddArm` must fill the bone list in the order that `FirstBone` and
 * `HandShape` count on. The same list belongs to the `ArticulatedAvatar`. The animator starts
 * disabled; on the local avatar, `Puppeteer` enables it once it finds the player's rig, and from
 * then on turns the body and sets the grips every frame.
 */
#include "apps/vorn/avatars/astronaut.h"

#include "apps/vorn/art/palette.h"
#include "apps/vorn/avatars/body_parts.h"
#include "apps/vorn/avatars/head.h"
#include "apps/vorn/avatars/skins.h"
#include "vorn/avatars/articulated_avatar.h"
#include "vorn/avatars/hints/avatar_hints.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/networking/routing/component_lookup.h"
#include "vorn/samples/social/avatar/skinned_mesh_avatar.h"
#include "vorn/xr/locomotion/player_ik_controller.h"

namespace Vorn::App {
namespace {

using namespace Primitives;
using Avatars::AvatarHints::NodeFloat;

// The body is modelled with the eyes at the origin and the arms straight out in front.
constexpr Vector3 Chest{0, -0.42F, -0.07F};
// The offset cancels the head's drop below the eyes: -0.015 + 0.015 = 0, so the glass is centred
// at eye height, 5 cm behind the eyes.
constexpr Vector3 HelmetCenter = HeadFromEyes + Vector3(0, 0.015F, 0);
constexpr float HelmetRadius = 0.215F;
// The mesh and the joints both use these lengths. A length changed in only one of them would make
// the sleeve bend beside its elbow.
constexpr float UpperArm = 0.25F;
constexpr float Forearm = 0.24F;

// The bones are the body, the head, and then for each side the upper arm, the forearm, the hand and its fingers.
constexpr int BonesPerArm = 6;

// Body and head take 0 and 1, so the left arm has bones 2 to 7 and the right arm 8 to 13.
std::uint8_t FirstBone(Side side) {
    return side == Side::Left ? 2 : 2 + BonesPerArm;
}

Vector3 Shoulder(Side side) {
    return {Sign(side) * 0.165F, -0.29F, Chest.z};
}

// `Grip` writes the parameter of this name and the finger blends of `AddArm` read it, so both must
// get it from here.
std::string GripParameter(Side side) {
    return side == Side::Left ? "Left Grip" : "Right Grip";
}

/// On the local avatar, ties the body to the player's rig. It adds what inverse kinematics leaves out: the body turns
/// after the head, and the fingers close.
class Puppeteer final : public Component {
    // On a copy this switches the component off, so the animator stays as `Build` left it,
    // disabled, and does not overwrite the received bones.
    void OnFirstFrame() override { SetEnabled(Object().RequireInAncestors<Avatars::Avatar>().IsLocal); }

    void OnFrame() override {
        if (!player && !TakeUpRig()) return;
        TurnAfter(player->headCamera->GetTransform());
        Grip(Side::Left, NodeFloat::LeftHandGrip);
        Grip(Side::Right, NodeFloat::RightHandGrip);
    }

    // Changes nothing until there is a rig, so `OnFrame` can call it again each frame. An older
    // controller is destroyed at once, before its successor is added, so that two never pull at
    // the same arms.
    bool TakeUpRig() {
        player = Extensions::GetClosestComponent<XR::XRPlayerController>(*this);
        if (!player) return false;
        animator = Object().Require<Animator>();
        animator->SetEnabled(true);
        if (auto* outdated = Object().Find<XR::IK::PlayerIKController>()) outdated->DestroyNow();
        Object().Add<XR::IK::PlayerIKController>([this](auto& controller) {
            controller.player = player;
            controller.avatarHead = animator->head;
        });
        return true;
    }

    void TurnAfter(const Transform& head) const {
        // Unlike the forward axis, the one to the right keeps its heading when the player looks at their feet.
        const Quaternion heading = LookRotation(glm::cross(head.Right(), Axis::Up));
        // Covers a share of the remaining angle, so the body trails the head and slows as it
        // catches up. With frames of 0.02 s the share is 0.08: after a quick turn of 90 degrees,
        // the first frame makes up 7.2.
        GetTransform().SetRotation(Slerp(GetTransform().Rotation(), heading, 4 * Time::Delta()));
    }

    // Without a hint for the hand the grip is 0, which relaxes the fingers instead of leaving them
    // at their last pose.
    void Grip(Side side, NodeFloat node) const {
        animator->SetFloat(GripParameter(side), Avatars::AvatarHints::TryGet(node).value_or(0));
    }

    // Empty until `TakeUpRig` succeeds. `OnFrame` takes a set `player` to mean that `animator` is
    // set too.
    Ref<XR::XRPlayerController> player;
    Ref<Animator> animator;
};

/// A tube whose vertices pass from the upper arm to the forearm around the elbow.
MeshData Sleeve(Side side) {
    // The tube is first made standing on the origin, with y as the distance from the shoulder. Its
    // rings are 0.48 / 14 = 3.4 cm apart, close enough for three of them to lie in the elbow's
    // bend.
    std::vector<Vector2> profile;
    for (int ring = 0; ring <= 14; ++ring) {
        const float along = static_cast<float>(ring) / 14;
        profile.emplace_back(Lerp(0.056F, 0.04F, along), along * (UpperArm + Forearm - 0.01F));
    }
    // A last point on the axis closes the tube at the wrist, 0.49 m from the shoulder.
    profile.emplace_back(0, UpperArm + Forearm);

    MeshData sleeve = Dyed(Lathe(profile, 16), Swatch::White);
    const std::uint8_t upper = FirstBone(side);
    for (const Vertex& vertex : sleeve.vertices) {
        // The forearm's weight rises from 0 at 0.2 m to 1 at 0.3 m. The ring at 0.24 m gets 0.35
        // of the forearm and 0.65 of the upper arm. This must come before the tube is moved, while
        // y still runs along it.
        const float lower = glm::smoothstep(UpperArm - 0.05F, UpperArm + 0.05F, vertex.position.y);
        // One entry for each vertex, in the same order, with weights that add up to 1.
        sleeve.skin.push_back({{upper, static_cast<std::uint8_t>(upper + 1)}, {1 - lower, lower}});
    }
    // Lays the tube along z, the pose in which `AddArm` places the joints and `Build` binds them.
    return sleeve.Moved(Shoulder(side), Euler(90, 0, 0));
}

MeshData ArmShape(Side side) {
    const Vector3 wrist = Shoulder(side) + Axis::Forward * (UpperArm + Forearm);
    MeshData arm = Sleeve(side);
    arm.Append(Dyed(Sphere(0.076F, 24), Swatch::Shirt).Moved(Shoulder(side)).BoundTo(FirstBone(side)));
    // A hand is modelled around its palm, so it is shifted by the palm's distance from the wrist
    // to meet the end of the sleeve. Its four bones follow the upper arm's and the forearm's,
    // hence the 2.
    return arm.Append(HandShape(side, FirstBone(side) + 2).Moved(wrist - WristFromPalm));
}

/// It dangles, a little bent, and the two are not quite in step.
MeshData LegShape(Side side) {
    const Vector3 hip = Chest + Vector3(Sign(side) * 0.075F, -0.22F, 0);
    // The left knee is 0.07 - 0.025 = 4.5 cm in front of its hip and the right one 9.5 cm. As both
    // shins lead 7 cm back, the ankles end 2.5 cm behind and in front of the hips.
    const Vector3 knee = hip + Vector3(Sign(side) * 0.02F, -0.2F, 0.07F + Sign(side) * 0.025F);
    const Vector3 ankle = knee + Vector3(0, -0.19F, -0.07F);
    MeshData leg = Dyed(Limb(hip, knee, 0.068F).Append(Limb(knee, ankle, 0.06F)), Swatch::White);
    leg.Append(Dyed(Limb(Lerp(knee, ankle, 0.75F), ankle, 0.068F), Swatch::Shirt));
    return leg.Append(Dyed(Limb(ankle - Axis::Up * 0.02F, ankle + Vector3(0, -0.055F, 0.075F), 0.062F), Swatch::Shirt));
}

/// Around the middle of the chest.
MeshData TrunkShape() {
    // The whole suit shares the skin's material. Painted parts take the white swatch, so that
    // their own colour shows whatever the skin.
    const auto slate = [](const MeshData& shape) { return Dyed(shape, Swatch::White).Painted(Palette::Slate); };
    // Shared by trunk and belt, so that the belt stays evenly proud of the trunk all round.
    const Vector3 flattened(1, 1, 0.8F);
    MeshData trunk = Dyed(Capsule(0.16F, 0.54F, 28), Swatch::White).Moved({0, -0.025F, 0}, {}, flattened);
    trunk.Append(slate(Torus(0.152F, 0.022F, 28)).Moved({0, -0.13F, 0}, {}, flattened));
    trunk.Append(Dyed(RoundedBox({0.06F, 0.05F, 0.03F}, 0.012F), Swatch::Scarf).Moved({0, -0.13F, 0.135F}));

    trunk.Append(Dyed(RoundedBox({0.17F, 0.12F, 0.06F}, 0.025F), Swatch::Shirt).Moved({0, 0.04F, 0.115F}));
    const MeshData lamp = Dyed(Sphere(0.015F, 10), Swatch::White);
    trunk.Append(lamp.Painted(Palette::Coral).Moved({0.045F, 0.04F, 0.143F}));
    trunk.Append(lamp.Painted(Palette::Gold).Moved({0, 0.04F, 0.143F}));
    trunk.Append(lamp.Moved({-0.045F, 0.04F, 0.143F}));

    // The tanks' radius equals their distance from the middle, so they touch. `Flames` repeats
    // these x and z values and has to move with them.
    for (const float x : {-0.068F, 0.068F}) {
        trunk.Append(Dyed(Capsule(0.068F, 0.33F, 18), Swatch::Shirt).Moved({x, 0.03F, -0.17F}));
        trunk.Append(slate(Cone(0.052F, 0.07F, 0.03F, 16)).Moved({x, -0.155F, -0.17F}));
    }
    return trunk;
}

MeshData SuitShape() {
    // Only the trunk is modelled around the chest. Legs and arms are already placed from the eyes,
    // and moving them too would shift them twice.
    MeshData suit = TrunkShape().Moved(Chest);
    for (const Side side : {Side::Left, Side::Right}) suit.Append(LegShape(side)).Append(ArmShape(side));
    return suit;
}

/// A hoop over the top of the glass, with a collar and a neck below it, a pod at each side and an aerial.
MeshData HelmetRim() {
    // Everything here is placed relative to the middle of the glass; the last `Moved` takes it all
    // to the head at once.
    MeshData rim = Dyed(Torus(HelmetRadius, 0.011F, 36), Swatch::White).Moved({}, Euler(80, 0, 0));
    rim.Append(Dyed(Torus(0.11F, 0.036F, 24), Swatch::Scarf).Moved({0, -0.19F, -0.01F}));
    rim.Append(Dyed(Limb({0, -0.09F, -0.01F}, {0, -0.19F, -0.01F}, 0.07F), Swatch::Fur));
    for (const Side side : {Side::Left, Side::Right}) {
        rim.Append(Dyed(Sphere(0.058F, 16), Swatch::Shirt).Moved({Sign(side) * HelmetRadius, 0, 0}, {}, {0.5F, 1, 1}));
    }
    const Vector3 tip(HelmetRadius + 0.035F, 0.17F, -0.02F);
    rim.Append(Dyed(Limb({HelmetRadius + 0.01F, 0, 0}, tip, 0.005F), Swatch::White));
    return rim.Append(Dyed(Sphere(0.018F, 12), Swatch::Scarf).Moved(tip)).Moved(HelmetCenter);
}

MeshData Flames() {
    MeshData flames;
    for (const float x : {-0.068F, 0.068F}) {
        // Turned over, so that the wide end meets the nozzle and the point hangs down. Its top,
        // -0.275 + 0.17 / 2 = -0.19, is where the nozzle ends: -0.155 - 0.07 / 2.
        flames.Append(Cone(0.04F, 0.17F, 0, 12).Moved(Chest + Vector3(x, -0.275F, -0.17F), Euler(180, 0, 0)));
    }
    return flames;
}

// Split by what must differ between renderers: the suit is skinned, the head's parts can be
// hidden, and the glass and the flames have materials of their own.
struct Shapes {
    std::shared_ptr<Mesh> suit = MakeMesh(SuitShape());
    std::shared_ptr<Mesh> head = MakeMesh(HeadShape());
    std::shared_ptr<Mesh> helmet = MakeMesh(Sphere(HelmetRadius).Moved(HelmetCenter));
    std::shared_ptr<Mesh> helmetRim = MakeMesh(HelmetRim());
    std::shared_ptr<Mesh> flames = MakeMesh(Flames());
};

// Each joint is a child of the one before, so only the shoulder is given in the body's space.
// Appends six bones: upper arm, forearm, hand, knuckles, middle joints and thumb. Call it for the
// left side first, as `FirstBone` expects.
Arm AddArm(Animator& animator, Side side, std::vector<Ref<Transform>>& bones) {
    const std::string name = side == Side::Left ? "Left " : "Right ";
    Arm arm{.elbowDirection = {Sign(side) * 0.6F, -1, -0.5F}};
    arm.upper = AddJoint(animator.Object(), name + "Upper Arm", Shoulder(side));
    arm.lower = AddJoint(arm.upper->Object(), name + "Forearm", Axis::Forward * UpperArm);
    arm.hand = AddJoint(arm.lower->Object(), name + "Hand", Axis::Forward * Forearm);

    const auto fingers = AddFingers(arm.hand->Object(), side, -WristFromPalm, animator, GripParameter(side));
    bones.insert(bones.end(), {arm.upper, arm.lower, arm.hand});
    bones.insert(bones.end(), fingers.begin(), fingers.end());
    return arm;
}

void Build(SceneObject& root, const Shapes& shapes) {
    SceneObject& body = root.AddChild("Body");
    SceneObject& head = body.AddChild("Head");
    // A reference to the avatar's own list, which the two calls of `AddArm` extend. It must be
    // complete, and the joints still at rest, when the suit is bound to it.
    auto& bones = root.Add<Avatars::ArticulatedAvatar>().bones;
    bones = {body.GetTransform(), head.GetTransform()};

    auto& animator = body.Add<Animator>();
    animator.SetEnabled(false);
    animator.head = head.GetTransform();
    animator.leftArm = AddArm(animator, Side::Left, bones);
    animator.rightArm = AddArm(animator, Side::Right, bones);
    body.Add<Puppeteer>();

    auto& suit = body.Add<SkinnedMeshRenderer>();
    suit.mesh = shapes.suit;
    suit.material = SkinMaterial();
    suit.Bind(bones);
    root.Add<Samples::SkinnedMeshAvatar>().skinnedMeshRenderer = suit;

    // The head is apart so that it can be hidden, and changes its skin with the suit because it has the same material.
    AddShape(head, "Face", shapes.head, suit.OwnMaterial());
    AddShape(head, "Helmet", shapes.helmet,
             MakeMaterial({.color = Color::Hex(0xE4F4FF, 0.1F), .blending = Blending::Alpha, .gloss = 0.95F}));
    AddShape(head, "Helmet Rim", shapes.helmetRim, suit.material);
    // Hangs from the body and not the head, so the flames stay under the tanks when the player
    // looks around.
    AddShape(
        body, "Flames", shapes.flames,
        MakeMaterial({.color = Color::Hex(0x7FD8FF, 0.8F), .shading = Shading::Unlit, .blending = Blending::Alpha}));
    MakeAvatar(root, head);
}

}  // namespace

// The capture holds shared pointers, so all astronauts made from one template use the same meshes.
ObjectTemplate AstronautTemplate() {
    return {"Astronaut", [shapes = Shapes()](SceneObject& root) { Build(root, shapes); }};
}

}  // namespace Vorn::App
