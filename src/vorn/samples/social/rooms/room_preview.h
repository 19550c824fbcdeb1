#pragma once

#include "vorn/engine/ui/canvas/images.h"
#include "vorn/rooms/room_client.h"

namespace Vorn::Samples {

/// Fetches a room's picture for an image, which never shows that of another room.
///
/// A blob that is no picture or is too large is logged, changes nothing and is not asked for again.
class RoomPreview final : public Trackable {
public:
    /// The room property that names the blob, whose text is a PNG in base64.
    static constexpr std::string_view ImageKey = "scene-image";
    static constexpr std::size_t LongestBlob = 8 << 20;

    /// Until the picture arrives, `target` keeps the one that it had for this room, if any.
    void Show(Rooms::RoomClient& client, const Rooms::IRoom& room, RawImage& target);

private:
    void Receive(const std::string& uuid, std::string_view blob);

    Ref<RawImage> image;
    std::string roomUuid;
    std::optional<std::string> existing;
    std::optional<std::string> refused;
};

}  // namespace Vorn::Samples
