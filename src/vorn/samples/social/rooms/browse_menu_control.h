#pragma once

#include "vorn/engine/ui/text/label.h"
#include "vorn/samples/social/rooms/room_preview.h"

namespace Vorn::Samples {

/// One entry of the room browser. It is reused, so each binding may be to another room.
class BrowseMenuControl final : public Component {
public:
    using BindEvent = Event<Rooms::RoomClient&, const Rooms::IRoom&>;

    Ref<Label> Name;
    Ref<Label> SceneName;
    Ref<RawImage> ScenePreview;

    BindEvent OnBind;

    void Bind(Rooms::RoomClient& client, const Rooms::IRoom& roomInfo);

private:
    RoomPreview preview;
};

/// Joins the room that an entry shows.
class BrowseMenuControlJoinButton final : public Component {
public:
    Ref<BrowseMenuControl> browseMenuControl;

    /// Does nothing before the entry is bound.
    void Join() const;

private:
    void OnCreate() override;
    void OnBind(Rooms::RoomClient& client, const Rooms::IRoom& room);

    Ref<Rooms::RoomClient> roomClient;
    std::string joincode;
};

}  // namespace Vorn::Samples
