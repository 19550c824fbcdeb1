/*
 * Runs several peers in shared rooms and checks which avatars each peer's manager holds, under
 * which ids, and which events it raises. Gather and Join bring peers together, and Settle lets a
 * change reach the others before it is looked at. Peers with unusable avatar data and an avatar
 * with no peer cover the failing cases, and the last test covers how texture ids map to indices.
 */
#include "support/avatars/avatar_test.h"
#include "vorn/avatars/catalogues/avatar_texture_catalogue.h"
#include "vorn/engine/graphics/resources/texture.h"

namespace Vorn::Testing {
namespace {

using namespace Avatars;
using Rooms::RoomClient;
using testing::ElementsAre;

class AvatarManagers : public AvatarTest {
protected:
    // Plain is added before Fancy, and peers start out with it: the template test below sees no
    // rebuild when it asks for Plain.
    ObjectTemplate plain = AddTemplate("Plain");
    ObjectTemplate fancy = AddTemplate("Fancy");
};

TEST_F(AvatarManagers, EveryPeerHasACopyOfEachAvatarUnderOneIdUntilItsPeerLeaves) {
    RoomClient& ann = AddAvatarPeer("Ann");
    RoomClient& bob = AddAvatarPeer("Bob");
    Step();
    const Ref own = AvatarsOf(ann).LocalAvatar();
    ASSERT_TRUE(own) << "before any room";

    Gather({&ann, &bob});
    const auto copy = AvatarOf(bob, ann);
    EXPECT_EQ(copy->Id(), own->Id());
    EXPECT_NE(copy->Id(), AvatarOf(bob, bob)->Id());
    EXPECT_TRUE(own->IsLocal);
    EXPECT_FALSE(copy->IsLocal);
    EXPECT_EQ(own->Object().name, "My Avatar #" + own->Id().ToString());
    EXPECT_EQ(copy->Object().name, "Remote Avatar #" + own->Id().ToString());

    // Both avatars exist before this listener is added, so the count of 2 comes wholly from
    // replaying them to the newcomer.
    int replayed = 0;
    AvatarsOf(bob).OnAvatarCreated.AddListener([&](Avatar&) { ++replayed; });
    EXPECT_EQ(replayed, 2);

    // A peer that leaves takes its avatar with it without raising this event, so a call here fails
    // the test.
    AvatarsOf(bob).OnAvatarDestroyed.AddListener([](Avatar&) { ADD_FAILURE() << "That is for changed templates."; });
    ann.Leave();
    Settle({&ann, &bob});
    // The reference turns false once the avatar it refers to is destroyed, so it can still be
    // tested here.
    EXPECT_FALSE(copy);
    EXPECT_THAT(AvatarsOf(ann).Avatars(), ElementsAre(own));
}

TEST_F(AvatarManagers, AChangedTemplateIsRebuiltInPlaceAndSeenByALateJoiner) {
    RoomClient& ann = AddAvatarPeer("Ann");
    RoomClient& bob = AddAvatarPeer("Bob");
    Gather({&ann, &bob});
    AvatarManager& manager = AvatarsOf(ann);
    const auto id = manager.LocalAvatar()->Id();
    manager.LocalAvatar()->GetTransform().SetLocalPosition({1, 2, 3});
    std::vector<std::string> events;
    manager.OnAvatarDestroyed.AddListener([&](Avatar& avatar) { events.push_back("-" + avatar.TemplateUuid); });
    // Without Replay::No the listener would first be told of the avatar that already exists, and
    // the list would start with an extra "+Plain".
    manager.OnAvatarCreated.AddListener([&](Avatar& avatar) { events.push_back("+" + avatar.TemplateUuid); },
                                        Replay::No);

    // The avatar already has the first recipe, so that round leaves no events. The second destroys
    // and creates, yet keeps the id and the local position set above. Setting a property on the
    // peer in each round must not cause a rebuild either.
    for (const auto& recipe : {plain, fancy}) {
        manager.CreateLocalAvatar(recipe);
        ann.Me().Set("mood", recipe.Name());
        Settle({&ann, &bob});
    }
    EXPECT_THAT(events, ElementsAre("-Plain", "+Fancy"));
    EXPECT_THAT(manager.LocalAvatar()->GetTransform().LocalPosition(), IsNear({1, 2, 3}));

    RoomClient& late = AddAvatarPeer("Late");
    Join(late, ann);
    for (const RoomClient* viewer : {&ann, &bob, &late}) {
        EXPECT_EQ(AvatarOf(*viewer, ann)->TemplateUuid, "Fancy");
        EXPECT_EQ(AvatarOf(*viewer, ann)->Id(), id);
        // A rebuilt avatar that left its old object behind would make the child count larger than
        // the number of avatars.
        EXPECT_EQ(AvatarsOf(*viewer).Object().ChildCount(), AvatarsOf(*viewer).Avatars().size());
    }
}

TEST_F(AvatarManagers, BadPeersListedFirstCostOnlyTheirOwnAvatars) {
    RoomClient& host = AddPeer("Host");
    CreateRoom(host);
    // The three unusable peers are an unknown template, a blank template name and an empty network
    // id. They join before the sound one, so a failure that stopped the loop over peers would also
    // lose Fancy. Just the unknown name is logged as an error.
    AddStranger(host, "Unheard Of");
    AddStranger(host, "  ");
    AddStranger(host, "Plain", {{"vorn.avatar.networkid", ""}});
    const RawPeer& sound = AddStranger(host, "Fancy");

    RoomClient& ann = AddAvatarPeer("Ann");
    bool joined = false;
    ann.OnJoinedRoom.AddListener([&](auto&) { joined = true; });
    Join(ann, host);

    EXPECT_TRUE(joined);
    EXPECT_THAT(AvatarsOf(ann).Avatars(),
                testing::UnorderedElementsAre(AvatarOf(ann, ann), AvatarOf(ann, sound.record.uuid)));
    EXPECT_THAT(log.TakeErrors(), ElementsAre("Avatar Uuid \"Unheard Of\""));
}

TEST_F(AvatarManagers, AnAvatarWithoutAPeerHasAPlaceholderAndReportsALatePeer) {
    auto& avatar = AddObject("Loose").Add<Avatar>();
    EXPECT_EQ(avatar.Peer()["anything"], std::nullopt);
    EXPECT_FALSE(avatar.BelongsTo(""));
    EXPECT_THROW(avatar.Peer().Set("key", "value"), std::logic_error);

    const RoomClient& ann = AddPeer("Ann");
    Step();
    avatar.SetPeer(ann.Me());
    EXPECT_TRUE(avatar.BelongsTo(ann.Me().UUID()));
    EXPECT_THAT(log.TakeErrors(), ElementsAre("Setting the Avatar Peer after Start() is not supported."));
}

TEST(AvatarTextureCatalogue, AnIdIsTheFirstIndexInDecimal) {
    const auto make = []() -> std::shared_ptr<Texture> { return std::make_shared<ImageTexture>(Image({1, 1})); };
    const auto twice = make();
    // The same texture sits at indices 1 and 2. Either id finds it, but looking up the texture
    // gives the lower one, "1".
    const AvatarTextureCatalogue skins{{make(), twice, twice}};

    EXPECT_EQ(skins.Get("2"), twice);
    EXPECT_EQ(skins.Get(twice), "1");
    EXPECT_FALSE(skins.Contains(make()));
    EXPECT_EQ(skins.Get(std::nullopt), nullptr);
    // Ids that parse as whole numbers but lie outside 0 to 2 are out of range. Text that is empty,
    // not a whole number or too large for the number type is an invalid argument.
    for (const char* id : {"3", "-1"}) EXPECT_THROW(skins.Get(id), std::out_of_range) << id;
    for (const char* id : {"", "red", "1.0", "99999999999"}) EXPECT_THROW(skins.Get(id), std::invalid_argument) << id;
}

}  // namespace
}  // namespace Vorn::Testing
