/*
 * Follows poses from hints and bones, through the bytes that avatars send, to the parts of the
 * copies that other peers hold. The builders attach the tracked or articulated component and make
 * child objects as its parts, which Part then finds by index. Some tests listen in on real traffic
 * with a third peer, while others send handmade payloads as a stranger and check which parts
 * moved. Positions are chosen so that a wrong order of records or a wrong frame of reference shows
 * in the numbers.
 */
#include <cmath>

#include "support/avatars/avatar_test.h"
#include "vorn/avatars/articulated_avatar.h"
#include "vorn/avatars/three_point_tracked_avatar.h"

namespace Vorn::Testing {
namespace {

using namespace Avatars;
using enum AvatarHints::NodePosRot;
using Rooms::RoomClient;

constexpr std::string_view ThreePoint = "Vorn.Avatars.ThreePointTrackedAvatar";
constexpr std::string_view Articulated = "Vorn.Avatars.ArticulatedAvatar";

/// Records of poses that are not turned, at these places along x.
std::string PosesAt(std::initializer_list<float> places) {
    // A record is seven floats, 28 bytes: the position x, y, z and then the rotation x, y, z, w.
    // The closing 1 is w, so the rotation is the identity.
    std::string payload;
    for (const float x : places) payload += Floats({x, 0, 0, 0, 0, 0, 1});
    return payload;
}

/// Its children are the head, the left hand and the right hand.
void BuildThreePoint(SceneObject& root) {
    auto& tracked = root.Add<ThreePointTrackedAvatar>();
    for (auto* event : {&tracked.OnHeadUpdate, &tracked.OnLeftHandUpdate, &tracked.OnRightHandUpdate}) {
        // The listener is bound to the new child's transform by address, so the events may be
        // raised only while that child exists.
        event->AddListener(std::bind_front(&Transform::SetPose, &root.AddChild("Part").GetTransform()));
    }
}

void BuildArticulated(SceneObject& root) {
    root.Add<ArticulatedAvatar>().bones = {root.AddChild("First").GetTransform(),
                                           root.AddChild("Second").GetTransform()};
}

Transform& Part(const Ref<Avatar>& avatar, std::size_t index) {
    return avatar->Object().Child(index).GetTransform();
}

using Poses = AvatarTest;

TEST_F(Poses, TheFirstProviderHoldsAHintAndThoseAfterItAreForgotten) {
    SceneObject& first = AddHint(Head, {1, 0, 0}).Object();
    // This hint comes second for the same node and is not kept in reserve. Switching it off and on
    // does not win the node, and when the first goes inactive the head has no hint at all, though
    // this one is still active.
    SceneObject& second = AddHint(Head, {2, 0, 0}).Object();
    second.SetActive(false);
    second.SetActive(true);
    first.GetTransform().SetPosition({3, 0, 0});
    EXPECT_THAT(AvatarHints::TryGet(Head).value().position, IsNear({3, 0, 0}));
    EXPECT_FALSE(AvatarHints::TryGet(LeftHand));

    first.SetActive(false);
    EXPECT_FALSE(AvatarHints::TryGet(Head));
    first.SetActive(true);
    EXPECT_TRUE(AvatarHints::TryGet(Head));
}

TEST_F(Poses, ThreePointsTravelAs84BytesAndAreTakenRelativeToEachRouter) {
    AddTemplate("Tracked", BuildThreePoint);
    // The constructor takes w first while the record has it last, so this rotation is sent as 0.5,
    // -0.5, 0.5, 0.5.
    const Quaternion turned(0.5F, 0.5F, -0.5F, 0.5F);
    Transform& head = AddHint(Head, {0, 1.5F, 0.25F}, turned);
    AddHint(RightHand, {1, 2, 3});
    RoomClient& ann = AddAvatarPeer("Ann");
    RoomClient& bob = AddAvatarPeer("Bob");
    RoomClient& eve = AddPeer("Eve");
    ann.GetTransform().SetPosition({0, 0, 5});
    bob.GetTransform().SetPose({10, 0, 0}, Euler(0, 90, 0));
    Gather({&ann, &bob, &eve});

    // Three records of 28 bytes make the 84, in the order left hand, right hand, head. The left
    // hand has no hint and is sent as zeros throughout, even in its rotation.
    EXPECT_EQ(Overhear(eve, ann, ThreePoint), std::string(28, '\0') + Floats({1, 2, 3, 0, 0, 0, 1}) +
                                                  Floats({0, 1.5F, 0.25F, 0.5F, -0.5F, 0.5F, 0.5F}));

    head.SetPosition({0, 1, 2});
    Settle({&ann, &bob});
    EXPECT_THAT(Part(AvatarOf(ann, ann), 0).Position(), IsNear({0, 1, 7}));
    const auto copy = AvatarOf(bob, ann);
    // Bob's router stands at x = 10, turned by 90 degrees, so local z runs along world x and local
    // x along negative z. The head at (0, 1, 2) therefore lands at (12, 1, 0), and the right hand
    // at (1, 2, 3) lands at (13, 2, -1).
    EXPECT_THAT(Part(copy, 0).Position(), IsNear({12, 1, 0}));
    EXPECT_THAT(Part(copy, 0).Rotation(), IsTurnedLike(Euler(0, 90, 0) * turned));
    EXPECT_THAT(Part(copy, 1).Position(), IsNear({10, 0, 0}));
    EXPECT_THAT(Part(copy, 2).Position(), IsNear({13, 2, -1}));
}

TEST_F(Poses, ASkeletonTravelsAsItsOwnLocalPoseAndThenEachBones) {
    AddTemplate("Jointed", BuildArticulated);
    RoomClient& ann = AddAvatarPeer("Ann");
    RoomClient& bob = AddAvatarPeer("Bob");
    RoomClient& eve = AddPeer("Eve");
    ann.GetTransform().SetPosition({0, 0, 5});
    Gather({&ann, &bob, &eve});

    const auto own = AvatarOf(ann, ann);
    own->GetTransform().SetLocalPosition({1, 0, 0});
    Part(own, 0).SetLocalPosition({2, 0, 0});
    Part(own, 1).SetLocalPose({3, 4, 5}, {0, 0, 1, 0});
    // The skeleton's own local pose is the first record and the bones follow in their listed
    // order. The second bone is given a half turn about y, which is 0, 1, 0, 0 once w is moved to
    // the end.
    EXPECT_EQ(Overhear(eve, ann, Articulated), PosesAt({1, 2}) + Floats({3, 4, 5, 0, 1, 0, 0}));

    Settle({&ann, &bob});
    // The avatar's own offset of 1 and the bone's 3 add up to 4 along x.
    EXPECT_THAT(Part(AvatarOf(bob, ann), 1).Position(), IsNear({4, 4, 5}));
    EXPECT_THAT(Part(AvatarOf(bob, ann), 1).Forward(), IsNear(-Axis::Forward));
}

TEST_F(Poses, OddPayloadsAreCutToWholeRecordsOrRefusedWhole) {
    AddTemplate("Tracked", BuildThreePoint);
    AddTemplate("Jointed", BuildArticulated);
    RoomClient& ann = AddAvatarPeer("Ann");
    CreateRoom(ann);
    RawPeer& tracked = AddStranger(ann, "Tracked");
    RawPeer& jointed = AddStranger(ann, "Jointed");

    struct Case {
        RawPeer& sender;
        std::string payload;
        Vector2 firstTwoParts;
        std::size_t errors;
    };
    // The cases build on each other: a payload that is ignored or refused leaves the parts where
    // the last good one put them. A tracked payload is cut to whole sets of three records, so five
    // count as one set, two as none, and six as two sets, which is an error. A jointed one is cut
    // to single records, so a short one moves just the first bone, while one with more bones than
    // the skeleton has is an error. A single value that is not finite refuses the whole payload.
    const Case cases[] = {
        {tracked, PosesAt({1, 2, 3}) + "spare", {3, 1}, 0},
        {tracked, PosesAt({4, 5, 6, 7, 8}), {6, 4}, 0},
        {tracked, PosesAt({9, 9}), {6, 4}, 0},
        {tracked, PosesAt({9, 9, 9, 9, 9, 9}), {6, 4}, 1},
        {tracked, PosesAt({9, 9, NAN}), {6, 4}, 1},
        {jointed, PosesAt({0, 1, 2}) + "spare", {1, 2}, 0},
        {jointed, PosesAt({0, 3}), {3, 2}, 0},
        {jointed, PosesAt({9, 9, 9, 9}), {3, 2}, 1},
        {jointed, PosesAt({9, 9, INFINITY}), {3, 2}, 1},
    };
    for (const Case& each : cases) {
        // The subtraction gives the index of the case, and works because the loop takes a
        // reference into the array, not a copy.
        SCOPED_TRACE(&each - cases);
        SendAs(each.sender, ann, &each.sender == &tracked ? ThreePoint : Articulated, each.payload);
        const auto avatar = AvatarOf(ann, each.sender.record.uuid);
        EXPECT_EQ(Part(avatar, 0).Position().x, each.firstTwoParts.x);
        EXPECT_EQ(Part(avatar, 1).Position().x, each.firstTwoParts.y);
        EXPECT_EQ(log.TakeErrors().size(), each.errors);
    }
}

TEST_F(Poses, NobodyElseMovesTheLocalAvatar) {
    AddTemplate("Both", [](SceneObject& root) {
        BuildThreePoint(root);
        BuildArticulated(root);
    });
    RoomClient& ann = AddAvatarPeer("Ann");
    CreateRoom(ann);
    const auto own = AvatarOf(ann, ann);
    for (auto* receiver : own->Object().FindAll<Messaging::INetworkComponent>()) {
        // Three records are a valid payload for both components. If either accepted it, part 0
        // would move: the tracked one sets it directly, the articulated one moves the root above
        // it.
        receiver->ProcessMessage(Messaging::ReferenceCountedSceneGraphMessage::Rent(PosesAt({9, 9, 9})));
        EXPECT_THAT(Part(own, 0).Position(), IsNear({}));
    }
}

}  // namespace
}  // namespace Vorn::Testing
