#pragma once

#include <map>

#include "vorn/rooms/protocol/messages.h"

namespace Vorn::Server {

class Client;

struct Room {
    static constexpr std::size_t MostBlobBytes = 64 << 20;

    void Describe(std::string name, Dictionaries::SerializableDictionary properties);

    Rooms::Messages::RoomInfo info;
    std::size_t infoSize = 0;      ///< As JSON.
    std::vector<Client*> members;  ///< In the order they joined.

    /// Each as the finished frame of its answer, since anyone may ask for it any number of times.
    std::map<std::string, std::string> blobs;
    std::size_t blobBytes = 0;
};

/// The rooms that exist, by uuid and by join code.
class RoomDirectory {
public:
    /// Every new room gets `iceServers` as its "ice-servers" property, unless that is empty. The blobs of all rooms
    /// together hold at most `mostBlobBytes`.
    RoomDirectory(std::string iceServers, std::size_t mostBlobBytes)
        : iceServers(std::move(iceServers)), mostBlobBytes(mostBlobBytes) {}

    /// Null if there is none.
    Room* FindByUuid(const std::string& uuid);
    Room* FindByCode(const std::string& joincode);

    /// A room with a fresh join code, and a fresh uuid if none is given.
    Room& Create(std::string uuid, std::string name, bool publish);
    void Remove(const Room& room);

    /// Keeps `frame`, the answer to a request for the blob, in `room` under `uuid`. If there is no space, it keeps
    /// nothing and returns the limit that it would pass.
    std::optional<std::string> KeepBlob(Room& room, std::string uuid, std::string frame);

    /// The published rooms by name. Should they not all fit into one answer, the largest are left out, so that nobody
    /// can hide the other rooms by swelling their own.
    std::vector<Rooms::Messages::RoomInfo> Published() const;

    template <class Visit>
    void ForEach(Visit visit) const {
        for (const auto& [uuid, room] : byUuid) visit(room);
    }

private:
    std::string iceServers;
    std::size_t mostBlobBytes;
    std::size_t blobBytes = 0;
    std::map<std::string, Room> byUuid;
    std::map<std::string, Room*> byCode;
};

}  // namespace Vorn::Server
