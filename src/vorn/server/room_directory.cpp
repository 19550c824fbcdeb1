/*
 * Indexes rooms by uuid and by join code, counts the bytes of their blobs against a limit for each
 * room and one for all, and lists the published rooms. The map by uuid owns the rooms and the map
 * by code points into it, so both change together when a room is made or removed. A room's blob
 * bytes are also part of the total, which its removal gives back.
 */
#include "vorn/server/room_directory.h"

#include <fmt/core.h>

#include "vorn/engine/core/data/guid.h"
#include "vorn/engine/core/data/random.h"
#include "vorn/rooms/protocol/room.h"

namespace Vorn::Server {
namespace {

using Rooms::Messages::RoomInfo;

constexpr std::size_t LongestListing = 2 << 20;

/// What a blob costs beyond its text, so that a flood of empty ones is bounded too.
constexpr std::size_t BlobOverhead = 128;

std::string NewJoinCode() {
    // Without 0, 1, i, l and o, which pass for each other.
    constexpr std::string_view alphabet = "23456789abcdefghjkmnpqrstuvwxyz";
    std::string code;
    // The alphabet has 31 characters, so of the 32 equally likely values of `index` just 31 is
    // drawn again: a byte of 63 is skipped, one of 64 gives '2'. A remainder by 31 would favour
    // the first characters.
    for (std::uint8_t byte = 0; code.size() < 6;) {
        Random::SecureFill({&byte, 1});
        if (const std::size_t index = byte % 32; index < alphabet.size()) code += alphabet[index];
    }
    return code;
}

}  // namespace

void Room::Describe(std::string name, Dictionaries::SerializableDictionary properties) {
    info.name = std::move(name);
    info.properties = std::move(properties);
    infoSize = ToJson(info).size();
}

std::optional<std::string> RoomDirectory::KeepBlob(Room& room, std::string uuid, std::string frame) {
    const auto known = room.blobs.find(uuid);
    const std::size_t freed = known != room.blobs.end() ? uuid.size() + known->second.size() + BlobOverhead : 0;
    const std::size_t added = uuid.size() + frame.size() + BlobOverhead;
    if (room.blobBytes - freed + added > Room::MostBlobBytes) {
        return fmt::format("its room's above {} MiB", Room::MostBlobBytes >> 20);
    }
    if (blobBytes - freed + added > mostBlobBytes) return fmt::format("all rooms' above {} MiB", mostBlobBytes >> 20);
    // For a smaller blob in place of a larger one the unsigned difference wraps, and the sum still
    // comes out right: 100 bytes for 300 take 200 off.
    room.blobBytes += added - freed;
    blobBytes += added - freed;
    room.blobs.insert_or_assign(std::move(uuid), std::move(frame));
    return std::nullopt;
}

Room* RoomDirectory::FindByUuid(const std::string& uuid) {
    const auto found = byUuid.find(uuid);
    return found != byUuid.end() ? &found->second : nullptr;
}

Room* RoomDirectory::FindByCode(const std::string& joincode) {
    const auto found = byCode.find(joincode);
    return found != byCode.end() ? found->second : nullptr;
}

Room& RoomDirectory::Create(std::string uuid, std::string name, bool publish) {
    if (uuid.empty()) uuid = Guid::New().ToString();
    // The uuid must not be in use: this would then return the existing room, and its former code
    // would stay behind in `byCode`.
    Room& room = byUuid[uuid];
    room.info.uuid = std::move(uuid);
    room.info.publish = publish;
    do {
        room.info.joincode = NewJoinCode();
    } while (!byCode.emplace(room.info.joincode, &room).second);

    Dictionaries::SerializableDictionary properties;
    properties.Set(Rooms::IceServersKey, iceServers);
    room.Describe(std::move(name), std::move(properties));
    return room;
}

void RoomDirectory::Remove(const Room& room) {
    blobBytes -= room.blobBytes;
    byCode.erase(room.info.joincode);
    // This destroys `room` itself, so its size and code are used before, and no reference to it
    // may be used after.
    byUuid.erase(byUuid.find(room.info.uuid));
}

std::vector<RoomInfo> RoomDirectory::Published() const {
    std::multimap<std::size_t, const RoomInfo*> bySize;
    ForEach([&bySize](const Room& room) {
        if (room.info.publish) bySize.emplace(room.infoSize, &room.info);
    });

    std::vector<RoomInfo> listing;
    for (std::size_t total = 0; const auto& [size, info] : bySize) {
        if ((total += size) > LongestListing) break;
        listing.push_back(*info);
    }
    std::ranges::sort(listing, {}, [](const RoomInfo& room) { return std::tie(room.name, room.uuid); });
    return listing;
}

}  // namespace Vorn::Server
