#pragma once

#include "vorn/networking/transports/io/frame.h"
#include "vorn/server/client.h"
#include "vorn/server/join_code_guard.h"
#include "vorn/server/room_directory.h"

namespace Vorn::Server {

/// What all peers together may make the server hold.
struct Budgets {
    /// The memory of the messages that have begun to come and are not whole yet, on all connections, and on those of
    /// one source. Past either, the connection of those whose message has grown least for its time is dropped: one
    /// whose message keeps coming goes last.
    std::size_t unfinishedBytes = 256 << 20;
    std::size_t unfinishedBytesPerSource = 64 << 20;

    /// What waits to be read by all readers together. Past it, the reader whose bytes have gone unread longest is
    /// dropped, never one handed bytes in that turn: many connections that never read would otherwise multiply one
    /// sender's bytes without bound.
    std::size_t backlogBytes = 1 << 30;

    /// The blobs of all rooms. A blob that would pass it is refused.
    std::size_t blobBytes = 512 << 20;

    /// The room and peer records of all rooms, as JSON. A join, peer update or room update whose record would pass it
    /// is refused, unless the record is of ordinary size: swollen records keep nobody out.
    std::size_t recordBytes = 256 << 20;
};

/// The rules of the room server, apart from any socket and from who pays for what: it answers requests, and relays
/// every other message to the rest of its sender's room. A connection stands only for itself, and its bad input costs
/// nobody else. One thread only.
class RoomService {
public:
    /// The longest message that it takes from a client; a frame that announces more ends the connection. Whatever it
    /// relays, a peer can read.
    static constexpr std::int32_t LongestFromClient = 16 << 20;
    static_assert(Networking::IsFrameLength(LongestFromClient));

    static constexpr std::size_t LongestRecord = 1 << 20;

    /// A joiner gets all the peer records of its room in one answer, which must not be enough to get it dropped. A
    /// record of ordinary size is admitted all the same, so that swollen ones keep nobody out.
    static constexpr std::size_t MostPeerBytesInRoom = 4 << 20;
    static constexpr std::size_t OrdinaryRecord = 1 << 10;

    /// A connection refused this many times within `RefusalWindow` is dropped: it keeps breaking the rules. Refusals
    /// for want of space that all share, records or blobs, are no breach and do not count.
    static constexpr int MostRefusals = 50;
    static constexpr std::chrono::seconds RefusalWindow{10};

    explicit RoomService(std::string iceServers = {}, Budgets budgets = {});

    /// Takes the next bytes of a client's stream of frames, cut anywhere.
    void Receive(Client& client, ByteView bytes);

    /// Must be called before a client is destroyed.
    void Disconnect(Client& client);

    /// Takes a member out of its room, and tells it so; `how` is for the log. It stays connected and may join again.
    void TakeOut(Client& client, std::string_view how) { Dismiss(client, how); }

    /// The size of what it has sent of its unfinished message, and the memory that this takes.
    static std::pair<std::size_t, std::size_t> UnfinishedOf(const Client& client) {
        return {client.unfinishedFrame.size(), client.unfinishedFrame.capacity()};
    }

    /// Those of its room, itself among them; none if it is in none.
    static std::span<Client* const> MembersOf(const Client& client);

private:
    using Message = Rooms::Messages::Message;

    void KeepUnfinished(Client& client, ByteView bytes);
    std::size_t ReceiveFrames(Client& client, ByteView stream);
    static void ForgetUnfinished(Client& client);
    static void Relay(const Client& sender, ByteView frames);

    void HandleRequest(Client& client, ByteView payload);
    void Dispatch(Client& client, const Message& request);
    void Join(Client& client, const Rooms::Messages::JoinRequest& request);
    /// The room with `joincode`, if its address may look one up now; `limited` tells whether it may not.
    Room* LookUpCode(Client& client, const std::string& joincode, bool& limited);
    void Rejoin(Client& client, const Rooms::Messages::PeerInfo& record);
    static bool HasSpace(const Room& room, const Client& client, const Rooms::Messages::PeerInfo& record);
    void Enter(Client& client, Room& room, const Rooms::Messages::PeerInfo& record);
    void Leave(Client& client, std::string_view how);
    void Dismiss(Client& client, std::string_view how);
    void UpdatePeer(Client& client, Rooms::Messages::PeerInfo record);
    void UpdateRoom(Client& client, Rooms::Messages::RoomInfo record);
    void DiscoverRooms(Client& client, Rooms::Messages::DiscoverRoomsRequest request);
    void GetBlob(Client& client, const Rooms::Messages::Blob& blob);
    void SetBlob(Client& client, const Rooms::Messages::Blob& blob);

    /// Whether records of `before` bytes may grow to `after` within the budget of all records.
    bool FitsRecords(std::size_t before, std::size_t after) const;
    /// Keeps `record` as the client's own, and counts it. Outside a room only its uuid and network id are kept.
    void SetPeer(Client& client, Rooms::Messages::PeerInfo record);
    void Remove(Room& room);

    /// Whether a refusal counts towards the drop of a connection that keeps breaking the rules.
    enum class Offence : bool { None, Counts };

    /// Logs the first few refusals of a connection each, then their count now and then, and drops a connection that is
    /// refused too often.
    void Refuse(Client& client, std::string_view what, Offence offence = Offence::Counts);
    void Reject(Client& client, const Rooms::Messages::JoinRequest& request, std::string reason,
                Offence offence = Offence::Counts);
    static void SendRoomState(Client& client);
    static void Send(std::span<Client* const> clients, const Message& answer);
    static void Send(Client& client, const Message& answer);
    static void SendTo(Client& client, Messaging::NetworkId addressee, const Message& answer);
    static void SendFrame(Client& client, std::string& frame, Messaging::NetworkId addressee);

    RoomDirectory rooms;
    JoinCodeGuard codeGuesses;
    std::string sessionId;
    std::size_t mostRecordBytes;
    std::size_t recordBytes = 0;
};

}  // namespace Vorn::Server
