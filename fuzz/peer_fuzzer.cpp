// Messages into the application's whole peer, from its server and from the other peers. A frame runs after each line:
//
//     Firework <payload>    to every networked component whose type's name ends so; "$me" is the peer's uuid
//     raw <payload>         a message with any address
//     press <text>          the player opens the menu, and presses the button that says so
//
// A peer takes long to build, so one serves many inputs. A finding may therefore depend on the inputs before it.

#include <deque>

#include "apps/vorn/peer.h"
#include "apps/vorn/scenes/sample_scenes.h"
#include "apps/vorn/scenes/start_scene.h"
#include "fuzzing.h"
#include "script.h"
#include "support/manual_clock.h"
#include "support/temp_directory.h"
#include "support/voip/voices.h"
#include "vorn/engine/core/system/application.h"
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/engine/graphics/view/draw_list.h"
#include "vorn/engine/ui/controls/button.h"
#include "vorn/engine/ui/text/label.h"
#include "vorn/logging/log_collector.h"
#include "vorn/logging/log_manager.h"
#include "vorn/networking/messages/message_pool.h"
#include "vorn/samples/objects/spawning/network_spawner.h"
#include "vorn/samples/social/menu/social_menu.h"

namespace Vorn::Fuzzing {
namespace {

using namespace std::chrono_literals;
using namespace Messaging;
using Networking::MessageHandle;

constexpr int InputsForEachPeer = 1000;
constexpr int MostLines = 24;

class Wire final : public Networking::INetworkConnection {
public:
    void Put(ByteView message) { incoming.push_back(Networking::MessagePool::Shared().Rent(message)); }

    MessageHandle Receive() override {
        if (incoming.empty()) return {};
        MessageHandle message = std::move(incoming.front());
        incoming.pop_front();
        return message;
    }

    void Send(MessageHandle /*message*/) override {}
    void Dispose() override {}

private:
    std::deque<MessageHandle> incoming;
};

template <class... Declared>
ComponentId IdAmong(const std::type_info& type) {
    ComponentId id = ComponentIdExtensions::GetNamedComponentId(type);
    ((id = type == typeid(Declared) ? NetworkScene::GetComponentId<Declared>() : id), ...);
    return id;
}

ComponentId IdOf(const std::type_info& type) {
    return IdAmong<Rooms::RoomClient, Voip::VoipPeerConnectionManager, Voip::VoipPeerConnection, Logging::LogManager,
                   Logging::LogCollector>(type);
}

NetworkId ObjectIdOf(const Component& component) {
    const auto* identity = dynamic_cast<const INetworkObject*>(&component);
    if (!identity) identity = component.Object().FindInAncestors<INetworkObject>();
    return identity ? identity->Id() : NetworkId();
}

/// The scenes that have networked components of their own, as one, since loading a scene takes as long as many inputs.
void BuildAllReceivers(Scene& scene) {
    for (const auto& part : {App::StartScene(), App::BoidsScene(), App::BenchmarkScene()}) part.build(scene);
}

class Victim {
public:
    int inputs = 0;

    Victim() {
        world.RegisterScene({.name = "Start", .build = BuildAllReceivers});
        world.LoadScene("Start");
        SceneObject& peer = App::AddPeer(world.ActiveScene(), {.collectLogs = true});
        peer.Require<NetworkScene>().AddConnection(wire);
        client = peer.Require<Rooms::RoomClient>();
        client->servers.clear();
        Step(3);
    }

    void Play(std::string_view line) {
        const std::string_view word = Take(line);
        const std::string payload = Payload(Replaced(line, "$me", client->Me().UUID()));
        if (word == "raw") {
            wire->Put(AsBytes(payload));
        } else if (word == "press") {
            Press(payload);
        } else if (!word.empty()) {
            SendToAll(word, payload);
        }
        Step();
    }

    /// Bad messages may cost themselves, but must leave nothing behind.
    void CheckHealth() {
        Step(2);
        const auto previous = Log::SetSink([](Log::Level level, std::string_view text) {
            Require(level < Log::Level::Error, "a frame without messages logs no error, but: " + std::string(text));
        });
        Step();
        const Camera& camera = *Ref(Camera::Main());
        drawList.Gather(camera, camera.GetViewpoint(), {});
        Log::SetSink(previous);

        for (const Scene* scene : Scenes()) std::ranges::for_each(scene->Roots(), CheckPoses);
        const auto sound = voices.speaker.Take();
        Require(std::isfinite(Testing::Loudness(sound.left) + Testing::Loudness(sound.right)), "the sound is finite");
    }

    /// Ends the visit, as far as a peer allows.
    void Forget() {
        SendToAll("RoomClient", Payload(R"({"type":"SetRoom","args":<{}>})"));
        for (auto* spawned : client->Object().FindInSubtree<Samples::NetworkSpawner>()->Object().Children()) {
            spawned->Destroy();
        }
        Menu().Object().SetActive(false);
        Step();
        Require(!client->JoinedRoom() && client->Peers().empty(), "the peer still follows its server");
    }

private:
    std::array<const Scene*, 2> Scenes() const { return {&world.KeptObjects(), &world.ActiveScene()}; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(20ms);
            world.Step();
        }
    }

    void SendToAll(std::string_view typeName, std::string_view payload) {
        for (const Scene* scene : Scenes()) {
            for (const auto* receiver : scene->FindAll<INetworkComponent>(Inactive::Include)) {
                const std::type_info& type = typeid(*receiver);
                if (!FullTypeName(type).ends_with(typeName)) continue;
                wire->Put(Addressed(ObjectIdOf(dynamic_cast<const Component&>(*receiver)), IdOf(type), payload));
            }
        }
    }

    void Press(std::string_view text) const {
        Menu().Request();
        for (const auto* label : Menu().Object().FindAllInSubtree<Label>()) {
            auto* button = label->Object().FindInAncestors<Button>();
            if (button && label->text == text) return button->onClick.Raise();
        }
    }

    Samples::SocialMenu& Menu() const {
        return *client->Object().FindInSubtree<Samples::SocialMenu>(Inactive::Include);
    }

    static void CheckPoses(const SceneObject* object) {
        const Transform& transform = object->GetTransform();
        if (!IsFinite(transform.LocalPosition()) || !IsFinite(transform.LocalRotation())) {
            Require(false, "every pose is finite, but not that of " + object->name);
        }
        for (std::size_t i = 0; i < object->ChildCount(); ++i) CheckPoses(&object->Child(i));
    }

    Testing::TempDirectory dataDirectory;
    std::shared_ptr<Testing::ManualClock> clock = std::make_shared<Testing::ManualClock>();
    World world{{.clock = clock, .dataDirectory = dataDirectory.Path()}};
    Testing::Voices voices{world};
    std::shared_ptr<Wire> wire = std::make_shared<Wire>();
    Ref<Rooms::RoomClient> client;
    DrawList drawList;
};

/// Made after the first peer, so that the last one goes before whatever that first one brought to life.
std::unique_ptr<Victim>& CurrentVictim() {
    static auto victim = std::make_unique<Victim>();
    return victim;
}

}  // namespace

void Try(ByteView input) {
    auto& victim = CurrentVictim();
    if (++victim->inputs > InputsForEachPeer) {
        victim.reset();
        victim = std::make_unique<Victim>();
    }
    std::string_view script = AsText(input);
    for (int line = 0; line < MostLines && !script.empty(); ++line) victim->Play(Take(script, '\n'));
    victim->CheckHealth();
    victim->Forget();
}

}  // namespace Vorn::Fuzzing
