/*
 * Declares a panel that can be bound to one room after another.
 */
#pragma once

#include "vorn/engine/ui/text/label.h"
#include "vorn/samples/social/rooms/room_preview.h"

namespace Vorn::Samples {

/// Shows the details of one room.
class RoomsMenuInfoPanel final : public Component {
public:
    Ref<RawImage> PreviewImage;
    Ref<Label> Name;
    Ref<Label> Scene;
    Ref<Label> ScenePath;
    Ref<Label> Uuid;

    void Bind(const Rooms::IRoom& args, Rooms::RoomClient& client);

private:
    // Lives as long as the panel, since it remembers between bindings which picture was fetched or
    // refused.
    RoomPreview preview;
};

}  // namespace Vorn::Samples
