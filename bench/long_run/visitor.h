#pragma once

#include <set>
#include <unordered_set>

#include "report.h"
#include "vorn/avatars/avatar_manager.h"
#include "vorn/samples/objects/spawning/network_spawner.h"

namespace Vorn::LongRun {

/// Stands beside a peer's connection to the server, and counts what its router sends there.
class SendCounter final : public Networking::INetworkConnection {
public:
    std::int64_t sends = 0;
    std::int64_t toySends = 0;  ///< Of those, the ones from `toys`.
    std::unordered_set<Messaging::NetworkId> toys;

    Networking::MessageHandle Receive() override { return {}; }
    void Send(Networking::MessageHandle message) override;
    void Dispose() override {}
};

/// Plays the user of the peer whose object it is on. It prints a line for each thing that it does.
class Visitor final : public Component {
public:
    static constexpr double Pitch = 400;  ///< Of every peer's voice, in hertz.

    float pause = 3;  ///< The mean time between two deeds, in seconds.

    /// Does what is due in that phase, and says how things stand.
    Report Follow(std::string_view newPhase);

private:
    void OnCreate() override;

    template <class T>
    T& Part() const {
        return *Ref(Object().FindInSubtree<T>(Inactive::Include));
    }

    bool Rest();
    bool Gather();
    void DoSomething();

    void JoinMainRoom();
    void JoinSideRoom();
    void Leave();
    void ChangeScene();
    void ChangeSkin();
    void ChangeAvatar();
    void ToggleMenu();
    void Spawn();
    void SetProperty();

    View CurrentView() const;
    Holdings CurrentHoldings() const;

    Ref<Rooms::RoomClient> client;
    std::shared_ptr<SendCounter> sends = std::make_shared<SendCounter>();
    std::string phase;
    bool hasAsked = false;  ///< For the room that this phase calls for.
    double nextDeed = 0;
    std::set<std::string> heard;
};

}  // namespace Vorn::LongRun
