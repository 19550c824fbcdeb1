#include <cstdio>
#include <deque>

#include <fmt/core.h>

#include "support/networking/postbox.h"
#include "support/world_test.h"
#include "vorn/engine/core/system/application.h"
#include "vorn/networking/ids/id_generator.h"
#include "vorn/networking/messages/message_pool.h"
#include "vorn/networking/routing/component_lookup.h"

namespace Vorn::Testing {
namespace {

using namespace Messaging;
using Networking::MessageHandle;
using Networking::MessagePool;
using testing::ElementsAre;
using testing::IsEmpty;

/// Gives a router back what it sends.
struct Echo final : Networking::INetworkConnection {
    MessageHandle Receive() override {
        if (queue.empty()) return {};
        MessageHandle message = std::move(queue.front());
        queue.pop_front();
        return message;
    }
    void Send(MessageHandle message) override { queue.push_back(std::move(message)); }
    void Dispose() override {
        disposed = true;
        throw std::runtime_error("This must not keep the others open.");
    }

    std::deque<MessageHandle> queue;
    bool disposed = false;
};

/// A component that takes its address from a network object above it.
struct Passenger final : Component, INetworkComponent {
    void ProcessMessage(const ReferenceCountedSceneGraphMessage&) override { ++count; }
    int count = 0;
};

class RouterTest : public WorldTest {
protected:
    RouterTest() { router.AddConnection(echo); }

    Postbox& AddPostbox() {
        Postbox& postbox = router.Object().AddChild("postbox").Add<Postbox>();
        Step();
        return postbox;
    }

    std::shared_ptr<Echo> echo = std::make_shared<Echo>();
    NetworkScene& router = AddObject("root").Add<NetworkScene>();
};

TEST_F(RouterTest, AMessageReachesEveryObjectThatHasItsIdNow) {
    const NetworkId elsewhere(3), stranger(4);
    Postbox &a = AddPostbox(), &twin = AddPostbox(), &late = AddPostbox();
    late.id = elsewhere;

    // Only the postboxes at the usual id have the first message; the misaddressed ones and one too short for an
    // address reach nobody.
    a.context.Send("one");
    a.context.Send(Postbox::UsualId, a.context.componentId + 1, "no such component");
    a.context.Send(stranger, a.context.componentId, "no such object");
    echo->Send(MessagePool::Shared().Rent(9));
    Step();

    // The late postbox, at the usual id now, has the next one too.
    late.id = Postbox::UsualId;
    a.context.SendJson(NetworkId(2));
    Step();

    EXPECT_THAT(a.received, ElementsAre("one", R"({"a":0,"b":2})"));
    EXPECT_EQ(twin.received, a.received);
    EXPECT_THAT(late.received, ElementsAre(a.received.back()));
}

TEST_F(RouterTest, ObjectsThatShareAnIdHaveAMessageInTheOrderTheyRegisteredEvenWhenOneRegistersWhileHandlingIt) {
    std::vector<std::string> order;
    Postbox &first = AddPostbox(), &second = AddPostbox();
    Postbox* made = nullptr;
    first.onMessage = [&] {
        order.push_back("first");
        if (made) return;
        // Made, registered and given the id while the router is handling a message: the next message finds it.
        made = &router.Object().AddChild("made").Add<Postbox>();
        made->id = NetworkId(5);
        made->context = NetworkScene::Register(*made);
        made->id = Postbox::UsualId;
        made->onMessage = [&] { order.push_back("made"); };
    };
    second.onMessage = [&] { order.push_back("second"); };
    for (int i = 0; i < 200; ++i) AddObject("elsewhere").Add<Postbox>().id = NetworkId::Unique();
    first.context.Send("one");
    first.context.Send("two");
    Step();
    EXPECT_THAT(order, ElementsAre("first", "second", "first", "second", "made"));
}

TEST_F(RouterTest, OneBufferGoesToEveryConnectionAndKeepsAnAddressItHas) {
    const auto second = std::make_shared<Echo>();
    router.AddConnection(second);
    const std::size_t rentedBefore = MessagePool::Shared().RentedCount();
    auto message = ReferenceCountedSceneGraphMessage::Rent("x");
    message.SetObjectId(NetworkId(1, 0));
    message.SetComponentId(2);
    const NetworkContext context = AddPostbox().context;

    // Both connections are given the one buffer, with the address it was given, and the pool has it back after.
    context.Send(std::move(message));

    EXPECT_EQ(&*echo->queue.at(0), &*second->queue.at(0));
    EXPECT_EQ(ToHex(echo->queue.at(0)->Data()), "0100000000000000020078");
    Step();
    EXPECT_EQ(MessagePool::Shared().RentedCount(), rentedBefore);

    // Each connection is disposed of with the router, though the first to go throws.
    router.Object().DestroyNow();
    EXPECT_TRUE(echo->disposed && second->disposed);

    // Its router gone, a context drops what it is given, however addressed.
    context.Send("own address");
    context.Send(NetworkId(1), 2, "given address");
    context.SendJson(NetworkId(3), NetworkId(4));
    EXPECT_EQ(MessagePool::Shared().RentedCount(), rentedBefore);
}

TEST_F(RouterTest, AFailingHandlerCostsOnlyTheRestOfItsMessage) {
    Postbox &failing = AddPostbox(), &next = AddPostbox();
    failing.onMessage = [&] {
        for (int i = 0; i < 50; ++i) NetworkScene::Register(router.Object().AddChild("new").Add<Postbox>());
        if (failing.received.size() == 1) throw DestroyedObjectError();
    };
    failing.context.Send("one");
    failing.context.Send("two");
    Step();
    EXPECT_THAT(failing.received, ElementsAre("one", "two"));
    EXPECT_THAT(next.received, ElementsAre("two"));
    EXPECT_EQ(log.TakeErrors().size(), 1U);
}

TEST_F(RouterTest, ALaterComponentReplacesAnEarlierAndADestroyedOnePausesTheDrainOnce) {
    Postbox& postbox = AddPostbox();
    Passenger &first = router.Object().Add<Passenger>(), &second = router.Object().AddChild("below").Add<Passenger>();
    const NetworkContext context = NetworkScene::Register(first);
    NetworkScene::Register(second);
    EXPECT_EQ(context.networkObject->Id(), router.Id());
    // Of two components at one address, the one registered later has the message.
    context.Send("");
    Step();
    EXPECT_THAT((std::array{first.count, second.count}), ElementsAre(0, 1));

    // A message for the destroyed one stops the drain for this frame; what comes behind it waits for the next.
    second.DestroyNow();
    context.Send("");
    context.Send("");
    postbox.context.Send("behind");
    Step();
    EXPECT_THAT(postbox.received, IsEmpty());
    Step();
    EXPECT_THAT(postbox.received, ElementsAre("behind"));
}

TEST_F(RouterTest, AFrameTakesFromEachConnectionInTurnForAtMostItsCapAndTheNextGoesOnFromThere) {
    // Each message costs the postbox 2 ms, so a frame has time for about 2 of the 300 in three connections' queues.
    constexpr auto Work = 2ms;
    constexpr int Each = 100;
    Postbox& postbox = AddPostbox();
    postbox.onMessage = [&] {
        for (const auto end = std::chrono::steady_clock::now() + Work; std::chrono::steady_clock::now() < end;) {
        }
    };
    const std::array queues{echo, std::make_shared<Echo>(), std::make_shared<Echo>()};
    for (std::size_t c = 1; c < queues.size(); ++c) router.AddConnection(queues[c]);
    for (int n = 0; n < Each; ++n) {
        for (std::size_t c = 0; c < queues.size(); ++c) {
            auto message = ReferenceCountedSceneGraphMessage::Rent(fmt::format("{} {}", c, n));
            message.SetObjectId(Postbox::UsualId);
            message.SetComponentId(postbox.context.componentId);
            queues[c]->Send(message.Buffer());
        }
    }

    // Every frame stops at its cap, and has taken as many from each connection as from the others, give or take the
    // one it stopped at; each connection's messages come in their order.
    std::array<int, queues.size()> taken{};
    for (int frame = 0; postbox.received.size() < queues.size() * Each; ++frame) {
        ASSERT_LT(frame, 400);
        const std::size_t before = postbox.received.size();
        Step();
        const std::size_t now = postbox.received.size();
        EXPECT_LE(now - before, 3U);
        for (std::size_t i = before; i < now; ++i) {
            int c = 0, n = 0;
            ASSERT_EQ(std::sscanf(postbox.received[i].c_str(), "%d %d", &c, &n), 2);
            EXPECT_EQ(n, taken.at(c)++);
        }
        EXPECT_LE(std::ranges::max(taken) - std::ranges::min(taken), 1) << "in frame " << frame;
    }
}

TEST_F(RouterTest, ThereIsOneRootRouterAndOthersServeTheirSubtrees) {
    EXPECT_TRUE(world.App().runInBackground);
    const Ref<SceneObject> duplicate =
        AddObject("second root", [](SceneObject& object) { object.Add<NetworkScene>(); });
    SceneObject& holder = AddObject("holder");
    SceneObject& peer = holder.AddChild("peer", [](SceneObject& object) {
        object.Add<NetworkScene>();
        object.Add<NetworkScene>();
    });
    Passenger &inside = peer.AddChild("inside").Add<Passenger>(), &beside = holder.AddChild("beside").Add<Passenger>();
    Step();
    // A second root router goes, and so does the second on one object; a component is served by its subtree's.
    EXPECT_FALSE(duplicate);
    EXPECT_THAT(peer.FindAll<NetworkScene>(), ElementsAre(NetworkScene::FindNetworkScene(inside)));
    EXPECT_EQ(NetworkScene::FindNetworkScene(beside), &router);
    EXPECT_THROW(NetworkScene::Register(beside), std::logic_error);

    // With the root router gone, the one left stands in for it, though none registers outside its subtree, until a
    // new root comes.
    router.Object().DestroyNow();
    EXPECT_EQ(NetworkScene::FindNetworkScene(beside), peer.Find<NetworkScene>());
    EXPECT_THROW(NetworkScene::Register(AddObject("alone").Add<Passenger>()), std::logic_error);
    NetworkScene& newRoot = AddObject("new root").Add<NetworkScene>();
    EXPECT_EQ(NetworkScene::FindNetworkScene(beside), &newRoot);
}

TEST_F(RouterTest, WhatAPeerMustHoldIsSoughtBelowItsOwnRouterAndNamedWhenMissing) {
    router.Object().AddChild("beside the peer").Add<Postbox>();
    SceneObject& peer = AddObject("holder").AddChild("peer", [](SceneObject& object) { object.Add<NetworkScene>(); });
    const Passenger& asker = peer.AddChild("asker").Add<Passenger>();
    EXPECT_THAT([&] { NetworkScene::RequireInPeer<Postbox>(asker); },
                testing::ThrowsMessage<std::logic_error>(testing::EndsWith("Postbox in its peer.")));

    const Postbox& held = peer.AddChild("deeper").AddChild("held").Add<Postbox>();
    EXPECT_EQ(&NetworkScene::RequireInPeer<Postbox>(asker), &held);
}

TEST_F(RouterTest, ANameGivesOneIdAtATimeAcrossSceneLoads) {
    world.RegisterScene({"Scene", "", [](Scene& scene) { scene.AddObject("Flare").Add<Passenger>(); }});
    for (int load = 0; load < 2; ++load) {
        world.LoadScene("Scene");
        Step();
        EXPECT_EQ(NetworkScene::ObjectIdFromName(*world.ActiveScene().Find<Passenger>()),
                  IdGenerator::GenerateFromName("Flare"));
    }
    EXPECT_THAT([this] { NetworkScene::ObjectIdFromName(AddObject("Flare").Add<Passenger>()); },
                testing::ThrowsMessage<std::logic_error>("Cannot add multiple objects of the same name."));
}

TEST_F(RouterTest, TheClosestComponentIsInTheHierarchyThenKeptThenAnywhere) {
    SceneObject& family = AddObject("family");
    const Postbox& seeker = family.AddChild("seeker").Add<Postbox>();
    const auto closest = [&] { return Extensions::GetClosestComponent<Passenger>(seeker); };
    EXPECT_EQ(closest(), nullptr);
    for (SceneObject* nearer :
         {&AddObject("stranger"), &router.Object(), &family.AddChild("sibling"), &seeker.Object()}) {
        const Passenger* added = &nearer->Add<Passenger>();
        EXPECT_EQ(closest(), added) << nearer->name;
    }
}

}  // namespace
}  // namespace Vorn::Testing
