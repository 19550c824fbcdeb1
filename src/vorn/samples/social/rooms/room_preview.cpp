/*
 * Requests the blob that a room names as its picture and puts the decoded image on the target. The
 * answer comes through a callback, so it is checked against the room shown by then.
 */
#include "vorn/samples/social/rooms/room_preview.h"

#include "vorn/engine/core/data/base64.h"
#include "vorn/engine/graphics/resources/png.h"
#include "vorn/engine/graphics/resources/texture.h"

namespace Vorn::Samples {
namespace {

Image DecodePicture(std::string_view blob) {
    // Checked before any decoding. Both exceptions thrown here are logic errors, which Receive
    // catches.
    if (blob.size() > RoomPreview::LongestBlob) throw std::length_error("It is too large.");
    auto picture = DecodePng(FromBase64(blob));
    if (!picture) throw std::invalid_argument("It is not a PNG, or too large a one.");
    return std::move(*picture);
}

}  // namespace

void RoomPreview::Show(Rooms::RoomClient& client, const Rooms::IRoom& room, RawImage& target) {
    image = target;
    if (roomUuid != room.UUID()) {
        roomUuid = room.UUID();
        existing = refused = std::nullopt;
        target.texture = nullptr;
    }

    const auto uuid = room[ImageKey];
    if (!uuid || uuid == existing || uuid == refused) return;
    client.GetBlob(roomUuid, *uuid, [self = Ref(this), asked = roomUuid, uuid](const std::string& blob) {
        // The preview may be gone or bound to another room by now. An empty blob is not recorded
        // as refused, so a later Show asks again.
        if (self && self->image && self->roomUuid == asked && !blob.empty()) self->Receive(*uuid, blob);
    });
}

void RoomPreview::Receive(const std::string& uuid, std::string_view blob) {
    try {
        // A throw while decoding leaves the old texture and `existing` as they were.
        image->texture = std::make_shared<ImageTexture>(DecodePicture(blob));
        existing = uuid;
    } catch (const std::logic_error& failure) {
        refused = uuid;
        Log::Warning("The picture of room " + roomUuid + " is not shown. " + failure.what());
    }
}

}  // namespace Vorn::Samples
