#pragma once

#include "vorn/engine/ui/text/label.h"
#include "vorn/rooms/room_client.h"

namespace Vorn::Samples::Social {

/// Publishes the user's display name. It needs a room client on its object or above.
class NameManager final : public Component {
public:
    struct WrappedList {
        std::vector<std::string> list;
    };

    bool autoName = false;     ///< Whether the first frame sets a name: the stored one, or else a generated one.
    bool persistName = false;  ///< Whether the name is kept from run to run.
    std::vector<WrappedList> nameComponents;
    std::string delimiter = " ";

    /// One random word from each list that has any.
    std::string GenerateName() const;

    /// Empty when none is stored.
    static std::string LoadPersistentName();

    /// It is sent at the room client's next frame. An empty name removes it.
    void SetName(std::string_view name) const;

private:
    void OnCreate() override { roomClient = Object().FindInAncestors<Rooms::RoomClient>(); }
    void OnFirstFrame() override;

    Ref<Rooms::RoomClient> roomClient;
};

/// Makes a label's text the user's name.
class SetNameButton final : public Component {
public:
    Ref<NameManager> nameManager;
    Ref<Label> nameText;

    void SetName() const {
        if (nameText && nameManager) nameManager->SetName(nameText->text);
    }
};

}  // namespace Vorn::Samples::Social
