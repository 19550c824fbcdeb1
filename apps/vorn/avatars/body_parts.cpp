/*
 * Makes the heads and hands that the avatars share, as meshes and as finger joints. Mesh and
 * joints use the same points, measured from the middle of the palm, and the bone numbers in
 * `HandShape` must follow the order that `AddFingers` returns. The head is shaped on a unit
 * sphere, where the face is projected along z, and scaled to size last.
 */
#include "apps/vorn/avatars/body_parts.h"

#include <cmath>

#include "apps/vorn/avatars/skins.h"
#include "vorn/engine/core/scene/scene_object.h"
#include "vorn/engine/graphics/resources/primitives.h"

namespace Vorn::App {
namespace {

using namespace Primitives;

constexpr Vector3 HeadRadii{0.15F, 0.135F, 0.135F};

// From the middle of the palm.
constexpr Vector3 Knuckles{0, 0, 0.034F};
constexpr Vector3 MiddleJoints{0, 0, 0.066F};
constexpr Vector3 Fingertips{0, 0, 0.09F};
constexpr Vector3 ThumbRoot{0, 0.028F, -0.008F};
constexpr Vector3 ThumbTip{0, 0.062F, 0.026F};

/// A unit sphere with the face projected onto its front, and the face's rim drawn out over its back.
MeshData Skull() {
    // Turned so that the poles lie on the z axis. The sphere's u then runs around the line of
    // sight, as the rim below needs.
    MeshData skull = Sphere(1, 36).Moved({}, Euler(90, 0, 0));
    for (Vertex& vertex : skull.vertices) {
        const float around = 2 * Pi * vertex.uv.x;
        const Vector2 rim(std::sin(around), std::cos(around));
        // The front half takes the face straight from x and y. Behind it, a vertex takes the point
        // of the rim at its own angle, so the rim's colours run on to the back of the head. The
        // halves meet without a seam, since x and y have length 1 there.
        vertex.uv = FaceUv(vertex.position.z > 0 ? Vector2(vertex.position) : rim);
    }
    return skull;
}

/// A bulge of the unit skull that shows the part of the face in front of it, so that the head has a profile.
MeshData Bulge(const Vector3& center, const Vector3& radii) {
    MeshData bulge = Sphere(1, 20).Moved(center, {}, radii);
    // Uses the position after the move, so a bulge shows the same spot of the face as the skull
    // behind it.
    for (Vertex& vertex : bulge.vertices) vertex.uv = FaceUv(Vector2(vertex.position));
    return bulge;
}

MeshData Ear(Side side) {
    MeshData ear = Dyed(Sphere(0.36F, 18), Swatch::Ear).Moved({}, {}, {1, 1.1F, 0.5F});
    // Reaches 0.1 + 0.23 * 0.45 = 0.20 forward, just past the outer ear's 0.36 * 0.5 = 0.18, so it
    // shows in front only.
    ear.Append(Dyed(Sphere(0.23F, 14), Swatch::InnerEar).Moved({0, 0.02F, 0.1F}, {}, {1, 1.1F, 0.45F}));
    return ear.Moved({Sign(side) * 0.68F, 0.82F, -0.05F}, Euler(0, 15 * Sign(side), -25 * Sign(side)));
}

}  // namespace

Transform& AddJoint(SceneObject& parent, std::string name, const Vector3& position) {
    Transform& joint = parent.AddChild(std::move(name)).GetTransform();
    joint.SetLocalPosition(position);
    return joint;
}

MeshData Limb(const Vector3& from, const Vector3& to, float radius) {
    const int segments = radius < 0.03F ? 10 : 16;
    // The capsule's length includes its round ends, hence the two radii. The points must differ,
    // as their difference gives the direction.
    return Capsule(radius, glm::distance(from, to) + 2 * radius, segments)
        .Moved((from + to) / 2.0F, FromToRotation(Axis::Up, to - from));
}

MeshData HeadShape() {
    MeshData head = Skull();
    head.Append(Bulge({0, -0.35F, 0.78F}, {0.38F, 0.28F, 0.32F}));
    head.Append(Bulge({0, -0.18F, 1.03F}, {0.105F, 0.062F, 0.08F}));
    head.Append(Ear(Side::Left)).Append(Ear(Side::Right));
    // Scaled only now, because the bulges' share of the face depends on unit coordinates.
    return head.Moved(HeadFromEyes, {}, HeadRadii);
}

MeshData HandShape(Side side, std::uint8_t firstBone) {
    MeshData hand;
    const auto add = [&](const MeshData& part, Swatch swatch, int bone) {
        hand.Append(Dyed(part, swatch).BoundTo(static_cast<std::uint8_t>(firstBone + bone)));
    };
    add(Sphere(1, 16).Moved({}, {}, {0.026F, 0.048F, 0.054F}), Swatch::Fur, 0);
    // The pad lies on the inner side, towards the other hand, and stands 0.018 + 0.011 - 0.026 = 3
    // mm out of the palm.
    add(Sphere(1, 12).Moved({-0.018F * Sign(side), 0, 0.004F}, {}, {0.011F, 0.026F, 0.026F}), Swatch::InnerEar, 0);
    add(Sphere(1, 16).Moved(WristFromPalm, {}, {0.034F, 0.044F, 0.022F}), Swatch::Scarf, 0);
    for (const float height : {-0.027F, 0.0F, 0.027F}) {
        const Vector3 row(0, height, -std::abs(height) / 4);
        // Both parts of a finger have a round end at the middle joint, which keeps it closed when
        // it bends.
        add(Limb(Knuckles + row, MiddleJoints + row, 0.0145F), Swatch::Fur, 1);
        add(Limb(MiddleJoints + row, Fingertips + row, 0.0145F), Swatch::Fur, 2);
    }
    add(Limb(ThumbRoot, ThumbTip, 0.0155F), Swatch::Fur, 3);
    return hand;
}

std::vector<Ref<Transform>> AddFingers(SceneObject& hand, Side side, const Vector3& palm, Animator& animator,
                                       const std::string& grip) {
    Transform& knuckles = AddJoint(hand, "Knuckles", palm + Knuckles);
    // A child of the knuckles, so its position is relative to them and it turns along when they
    // bend.
    Transform& middleJoints = AddJoint(knuckles.Object(), "Middle Joints", MiddleJoints - Knuckles);
    Transform& thumb = AddJoint(hand, "Thumb", palm + ThumbRoot);

    // The sign mirrors the bend, so that either hand closes towards its own palm.
    const auto inward = [side](float degrees) { return Euler(0, -Sign(side) * degrees, 0); };
    animator.blends.push_back({grip, knuckles, inward(8), inward(80)});
    // Adds to the bend of the knuckles: in a full fist the fingertips have turned 80 + 95 = 175
    // degrees, back towards the wrist.
    animator.blends.push_back({grip, middleJoints, inward(14), inward(95)});
    animator.blends.push_back({grip, thumb, inward(10), inward(50) * Euler(25, 0, 0)});
    return {knuckles, middleJoints, thumb};
}

}  // namespace Vorn::App
