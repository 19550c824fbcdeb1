#pragma once

#include "vorn/rooms/room_client.h"

namespace Vorn::Samples {

/// The root of the menu that the player calls up. It is open while it is enabled: to close it, deactivate its object.
class SocialMenu final : public Component {
public:
    enum class State { Open, Closed };

    Ref<Messaging::NetworkScene> networkSceneOverride;  ///< Optional: the router to use in place of the nearest.
    Ref<Transform> spawnRelativeTransform;              ///< Its local pose is the menu's, seen from the main camera.

    /// A menu that is built inactive has not been disabled yet, so its builder sets this to `Closed`.
    State state = State::Open;

    Event<SocialMenu&, State> OnStateChange;

    /// Null when there is none.
    Messaging::NetworkScene* NetworkScene();
    /// The one on the router's own object, or null.
    Rooms::RoomClient* RoomClient();

    /// Puts the menu in front of the main camera and opens it. Without a camera it opens where it is.
    void Request();

private:
    void OnEnable() override { Enter(State::Open); }
    void OnDisable() override { Enter(State::Closed); }

    void Enter(State next);

    Ref<Messaging::NetworkScene> networkScene;
    Ref<Rooms::RoomClient> roomClient;
};

}  // namespace Vorn::Samples
