/*
 * Splits the byte stream of each client into frames, relays those for the room to its other
 * members and answers those for the server. `Receive` keeps the rest of an unfinished message,
 * `ReceiveFrames` routes the whole ones, and `Dispatch` hands a request to its handler. Answers
 * leave through `SendFrame`, as frames whose addressee is filled in for each receiver.
 * `recordBytes` sums the sizes of the room and peer records, so whatever changes a record must
 * change it too. `Disconnect` gives back what a client still has in that sum.
 */
#include "vorn/server/room_service.h"

#include <fmt/core.h>

#include "vorn/engine/core/data/guid.h"
#include "vorn/engine/core/system/log.h"
#include "vorn/networking/messages/scene_graph_message.h"
#include "vorn/networking/transports/io/frame.h"

namespace Vorn::Server {
namespace {

using namespace Rooms::Messages;
using Messaging::ComponentId;
using Messaging::NetworkId;
namespace Packing = Networking::Packing;

constexpr std::size_t LengthSize = sizeof(Networking::FrameHeader);
constexpr std::size_t HeaderSize = Messaging::ReferenceCountedSceneGraphMessage::HeaderSize;

/// Its record, if it is a request of type `of`; one above the longest record is refused unread.
template <class Record>
std::optional<Record> BoundedArgs(const Message& request, Rooms::Messages::Type<Record> of) {
    // This throws because an empty result tells `Dispatch` to try the next type, which would end
    // in a refusal as an unknown type. `HandleRequest` turns the exception into a refusal with
    // this text.
    if (request.Is(of) && request.args.size() > RoomService::LongestRecord)
        throw std::length_error(fmt::format("its record is above {} MiB.", RoomService::LongestRecord >> 20));
    return request.As(of);
}

constexpr std::string_view CodeGuessesRefusal =
    "Too many wrong join codes have come from this address. Try again in a minute.";
constexpr std::string_view NoSpaceForRecords = "The server has no space for more records that large.";

std::string RecordsBudget(std::size_t most) {
    return fmt::format("those of all rooms above {} MiB", most >> 20);
}

/// A room's name in quotes, or for one without a name its uuid and code; cut, since a client chooses both.
std::string LogName(const Room& room) {
    const std::string name = Rooms::DisplayName(room.info);
    return room.info.name.empty() ? fmt::format("{:.80}", name) : fmt::format("\"{:.64}\"", name);
}

ByteSpan BytesOf(std::string& text) {
    return {reinterpret_cast<std::uint8_t*>(text.data()), text.size()};
}

/// It still lacks the object id of its receiver.
std::string FrameOf(const Message& answer) {
    // The zeros keep the place of the length and the header, which are written once the JSON is
    // there. The length does not count itself: 100 bytes of JSON make it `HeaderSize` + 100.
    std::string frame(LengthSize + HeaderSize, '\0');
    AppendJson(frame, answer);
    Packing::GetBytes(static_cast<std::int32_t>(frame.size() - LengthSize), BytesOf(frame), 0);
    WriteNumber<ComponentId>(BytesOf(frame), LengthSize + NetworkId::Size, RoomServerComponentId);
    return frame;
}

/// Room for at least `needed` bytes of the message that `start` begins, which has `held` now. The room grows by half,
/// so that a message that comes piece by piece is copied a few times only; and it never passes the length announced,
/// nor runs far ahead of what has come, so that an announcement costs nothing until its bytes follow.
std::size_t FrameSpace(ByteView start, std::size_t needed, std::size_t held) {
    // With space for 4000 bytes and 4100 needed this gives 6000; a frame announced as 5000 bytes
    // in all brings it down to 5000. Where more than that frame has come already, `needed` wins.
    std::size_t space = std::max(needed, held + held / 2);
    if (start.size() < LengthSize) return space;
    const std::int32_t length = Packing::GetInt(start, 0);
    if (Networking::IsFrameLength(length, RoomService::LongestFromClient)) space = std::min(space, LengthSize + length);
    return std::max(space, needed);
}

}  // namespace

RoomService::RoomService(std::string iceServers, Budgets budgets)
    : rooms(std::move(iceServers), budgets.blobBytes),
      sessionId(Guid::New().ToString()),
      mostRecordBytes(budgets.recordBytes) {}

void RoomService::Receive(Client& client, ByteView bytes) {
    try {
        KeepUnfinished(client, bytes);
    } catch (const std::bad_alloc&) {
        // The stream cannot go on without the bytes that were lost.
        client.unfinishedFrame = Bytes();
        client.Drop("there was no memory for the rest of its message");
    }
}

void RoomService::KeepUnfinished(Client& client, ByteView bytes) {
    Bytes& kept = client.unfinishedFrame;
    if (!kept.empty()) {
        if (kept.size() + bytes.size() > kept.capacity()) {
            kept.reserve(FrameSpace(kept, kept.size() + bytes.size(), kept.capacity()));
        }
        kept.insert(kept.end(), bytes.begin(), bytes.end());
        bytes = kept;
    }
    // `ReceiveFrames` may use several messages, or none if the first is still incomplete; `rest`
    // is what follows the last one used, and it may point into `kept`.
    const ByteView rest = bytes.subspan(ReceiveFrames(client, bytes));
    // Nothing of the kept bytes was used, so they stay where they are, with the space reserved for
    // them.
    if (rest.data() == kept.data()) return;
    // The rest is copied out before `kept` is replaced, since that frees the bytes it may point
    // to. With an empty rest, this also gives back the memory of the finished message.
    Bytes next;
    next.reserve(FrameSpace(rest, rest.size(), 0));
    next.assign(rest.begin(), rest.end());
    kept = std::move(next);
}

/// Returns how many bytes it has used. Messages to relay are passed on in runs, straight from the stream.
std::size_t RoomService::ReceiveFrames(Client& client, ByteView stream) {
    // A run is the stretch of whole messages for the room from `runStart` on that has not been
    // relayed yet. With frames of 100, 50 and 80 bytes, the middle one for the server, bytes 0 to
    // 100 are relayed, then the request is handled, then bytes 150 to 230 are relayed.
    std::size_t runStart = 0;
    std::size_t at = 0;
    while (stream.size() - at >= LengthSize) {
        const std::int32_t length = Packing::GetInt(stream, at);
        // The length is checked before the wait for the rest of the message, so a bad one is not
        // waited for. After it no frame boundary can be found, so the whole stream counts as used.
        if (!Networking::IsFrameLength(length, LongestFromClient)) {
            Relay(client, stream.subspan(runStart, at - runStart));
            client.Drop(fmt::format("it announced a message of {} bytes", length));
            return stream.size();
        }
        if (std::cmp_less(stream.size() - at - LengthSize, length)) break;

        const ByteView message = stream.subspan(at + LengthSize, length);
        const std::size_t frameStart = std::exchange(at, at + LengthSize + length);
        const Rooms::Route route = Rooms::RouteOf(message, MembersOf(client), &Client::state);
        client.messages += route != Rooms::Route::Unaddressed;
        if (route == Rooms::Route::ToRoom) continue;  // It goes on in one run with its neighbours.

        // What came before goes out first, because a request may change the room: messages ahead
        // of a join reach the old room, those behind it the new one. A message with any route but
        // `ToRoom` is left out of the runs.
        Relay(client, stream.subspan(runStart, frameStart - runStart));
        runStart = at;
        if (route == Rooms::Route::ToServer) HandleRequest(client, message.subspan(HeaderSize));
        if (route == Rooms::Route::PassingForServer) Refuse(client, Rooms::PassingForServerRefusal);
        // Handling the message may have dropped the client, for instance for too many refusals;
        // the rest of its stream is then thrown away.
        if (!client.IsOpen()) return stream.size();
    }
    Relay(client, stream.subspan(runStart, at - runStart));
    return at;
}

void RoomService::ForgetUnfinished(Client& client) {
    client.unfinishedFrame = Bytes();
}

std::span<Client* const> RoomService::MembersOf(const Client& client) {
    if (!client.room) return {};
    return client.room->members;
}

void RoomService::Relay(const Client& sender, ByteView frames) {
    if (!sender.room || frames.empty()) return;
    for (Client* member : sender.room->members) {
        if (member != &sender) member->Deliver(frames);
    }
}

void RoomService::Disconnect(Client& client) {
    ForgetUnfinished(client);
    Leave(client, "was disconnected from");
    // `Leave` comes first, as it still announces the peer and shrinks its record. The exchange
    // leaves 0 behind, so that a second call takes nothing off again.
    recordBytes -= std::exchange(client.peerSize, 0);
}

void RoomService::HandleRequest(Client& client, ByteView payload) {
    try {
        Dispatch(client, FromJson<Message>(AsText(payload)));
    } catch (const std::exception& failure) {
        Refuse(client, fmt::format("a request: {}", failure.what()));
    }
}

// Requests that carry a record are bounded by `BoundedArgs`, but a `SetBlob` is not: blobs may be
// larger than `LongestRecord` and have limits of their own in `KeepBlob`.
void RoomService::Dispatch(Client& client, const Message& request) {
    if (const auto join = BoundedArgs(request, Types::Join)) {
        Join(client, *join);
    } else if (request.Is(Types::Leave)) {
        Dismiss(client, "left");
    } else if (auto peerRecord = BoundedArgs(request, Types::UpdatePeer)) {
        UpdatePeer(client, std::move(*peerRecord));
    } else if (auto roomRecord = BoundedArgs(request, Types::UpdateRoom)) {
        UpdateRoom(client, std::move(*roomRecord));
    } else if (auto discovery = BoundedArgs(request, Types::DiscoverRooms)) {
        DiscoverRooms(client, std::move(*discovery));
    } else if (const auto wanted = BoundedArgs(request, Types::GetBlob)) {
        GetBlob(client, *wanted);
    } else if (const auto blob = request.As(Types::SetBlob)) {
        SetBlob(client, *blob);
    } else if (const auto ping = BoundedArgs(request, Types::Ping)) {
        SendTo(client, ping->id, {Types::PingAnswer, Rooms::AnswerPing(client.state, *ping, sessionId)});
    } else {
        Refuse(client, "a request of an unknown type");
    }
}

// The uuid is tried first and the join code only if that finds nothing. A wrong code is rejected,
// so a room is created only for a request without a code whose uuid is not known.
void RoomService::Join(Client& client, const JoinRequest& request) {
    Room* room = rooms.FindByUuid(request.uuid);
    if (!room && !request.joincode.empty()) {
        bool limited = false;
        room = LookUpCode(client, request.joincode, limited);
        if (limited) return Reject(client, request, std::string(CodeGuessesRefusal));
        if (!room) return Reject(client, request, "There is no room with that join code.");
    }
    const std::size_t peerSize = ToJson(request.peer).size();
    if (!room) {
        Room& created = rooms.Create(request.uuid, request.name, request.publish);
        const bool roomFits = FitsRecords(0, created.infoSize);
        // The room is counted even if it does not fit, since `Remove` takes its size off again. It
        // must be counted before the next check, so that the peer's record is measured on top of
        // it.
        recordBytes += created.infoSize;
        if (roomFits && FitsRecords(client.peerSize, peerSize)) {
            return Enter(client, created, request.peer);
        }
        Remove(created);
        return Reject(client, request, std::string(NoSpaceForRecords), Offence::None);
    }

    if (const auto clash = Rooms::ClashOf(request.peer, client.state, room->members, &Client::state);
        clash != Rooms::Clash::None) {
        Reject(client, request, std::string(Rooms::ReasonOf(clash)));
    } else if (!HasSpace(*room, client, request.peer)) {
        Reject(client, request, "The room has no space for a peer record that large.", Offence::None);
    } else if (!FitsRecords(client.peerSize, peerSize)) {
        Reject(client, request, std::string(NoSpaceForRecords), Offence::None);
    } else if (room != client.room) {
        // `Enter` must not be called for the client's own room: it leaves first, which would
        // destroy the room if the client were alone there.
        Enter(client, *room, request.peer);
    } else {
        Rejoin(client, request.peer);
    }
}

// Null means either that no room has the code or that the source may not look up codes now;
// `limited` tells which. Only a look-up that was made and found nothing is reported as failed.
Room* RoomService::LookUpCode(Client& client, const std::string& joincode, bool& limited) {
    const auto now = JoinCodeGuard::Clock::now();
    limited = !codeGuesses.MayLookUp(client.source, now);
    if (limited) return nullptr;
    Room* room = rooms.FindByCode(joincode);
    if (!room && codeGuesses.Failed(client.source, now)) {
        Log::Warning(
            fmt::format("{}: {} wrong join codes in a row have come from its address; for a while more are "
                        "refused from there, right or wrong",
                        client.Name(), JoinCodeGuard::FreeFailures));
    }
    return room;
}

/// A join of one's own room, which may bring a record that the others have not seen.
void RoomService::Rejoin(Client& client, const PeerInfo& record) {
    const bool changed = Rooms::ChangesRecord(client.state, record);
    // The record is set before the room state is sent, so that the client finds its new record in
    // it. The others are told separately, and only if something changed.
    if (changed) SetPeer(client, record);
    SendRoomState(client);
    if (!changed) return;
    std::vector<Client*> others = client.room->members;
    std::erase(others, &client);
    Send(others, {Types::UpdatePeer, client.state.peer});
}

bool RoomService::HasSpace(const Room& room, const Client& client, const PeerInfo& record) {
    std::size_t size = ToJson(record).size();
    // An ordinary record fits however full the room is, so the peers of a room may together pass
    // `MostPeerBytesInRoom`.
    if (size <= OrdinaryRecord) return true;
    // The client's present record is left out because the new one replaces it. When it is joining,
    // it is not among the members yet and nothing is left out.
    for (const Client* member : room.members) size += member != &client ? member->peerSize : 0;
    return size <= MostPeerBytesInRoom;
}

void RoomService::Enter(Client& client, Room& room, const PeerInfo& record) {
    Leave(client, "left");
    // The room is set before the record, since `SetPeer` strips the properties of a client in no
    // room. The client becomes a member before the state is sent, so it is listed there itself.
    client.room = &room;
    SetPeer(client, record);
    room.members.push_back(&client);
    Log::Info(fmt::format("{} joined room {} ({} there)", client.Name(), LogName(room), room.members.size()));
    SendRoomState(client);
    Send(room.members, {Types::UpdatePeer, client.state.peer});
}

void RoomService::Leave(Client& client, std::string_view how) {
    // The client is in no room from here on, so that the `SetPeer` at the end drops its properties
    // and their bytes from `recordBytes`. The others are sent the full record before that.
    Room* room = std::exchange(client.room, nullptr);
    if (!room) return;
    std::erase(room->members, &client);
    Log::Info(fmt::format("{} {} room {} ({} there)", client.Name(), how, LogName(*room), room->members.size()));
    if (room->members.empty()) {
        Remove(*room);
    } else {
        Send(room->members, {Types::RemovedPeer, client.state.peer});
    }
    SetPeer(client, PeerInfo{client.state.peer.uuid, client.state.peer.networkId});
}

/// A leaving that the client is told of.
void RoomService::Dismiss(Client& client, std::string_view how) {
    Leave(client, how);
    SendRoomState(client);
}

void RoomService::UpdatePeer(Client& client, PeerInfo record) {
    if (client.room && !Rooms::MayClaim(client.state, record)) return Refuse(client, Rooms::NotItsOwnRefusal);
    if (client.room && !HasSpace(*client.room, client, record)) {
        return Refuse(client,
                      fmt::format("a record that would take its room's above {} MiB", MostPeerBytesInRoom >> 20),
                      Offence::None);
    }
    // A client in no room skips the checks above, but not this one, which measures the record with
    // the properties that `SetPeer` will then strip.
    if (!FitsRecords(client.peerSize, ToJson(record).size())) {
        return Refuse(client, fmt::format("a peer record that would take {}", RecordsBudget(mostRecordBytes)),
                      Offence::None);
    }
    SetPeer(client, std::move(record));
    if (client.room) Send(client.room->members, {Types::UpdatePeer, client.state.peer});
}

void RoomService::UpdateRoom(Client& client, RoomInfo record) {
    // No offence: the old room's record can follow right behind a request to join another.
    if (!client.room || !Rooms::Describes(record, client.room->info)) return;
    Room& room = *client.room;
    // Only the name and the properties are taken over. They are put in place first, since the size
    // to check is that of the whole room record, and the old values are kept to be put back if it
    // does not fit.
    std::string name = std::exchange(room.info.name, std::move(record.name));
    auto properties = std::exchange(room.info.properties, std::move(record.properties));
    const std::size_t before = std::exchange(room.infoSize, ToJson(room.info).size());
    if (!FitsRecords(before, room.infoSize)) {
        room.info.name = std::move(name);
        room.info.properties = std::move(properties);
        room.infoSize = before;
        Refuse(client, fmt::format("a room record that would take {}", RecordsBudget(mostRecordBytes)), Offence::None);
        return Send(client, {Types::UpdateRoom, room.info});  // Its view of the room is as it was.
    }
    // `FitsRecords` needs `recordBytes` to hold the old size still, so the sum changes only after
    // it has agreed.
    recordBytes = recordBytes - before + room.infoSize;
    Send(room.members, {Types::UpdateRoom, room.info});
}

void RoomService::DiscoverRooms(Client& client, DiscoverRoomsRequest request) {
    DiscoverRoomsResponse response{.version = std::string(ProtocolVersion), .request = std::move(request)};
    if (response.request.joincode.empty()) {
        response.rooms = rooms.Published();
    } else {
        // A room is found by its code whether it is published or not. If the source is limited,
        // the client gets both the refusal and an answer without rooms.
        bool limited = false;
        if (const Room* room = LookUpCode(client, response.request.joincode, limited))
            response.rooms.push_back(room->info);
        if (limited) Refuse(client, fmt::format("a look-up of a join code: {}", CodeGuessesRefusal));
    }
    Send(client, {Types::Rooms, response});
}

void RoomService::GetBlob(Client& client, const Blob& blob) {
    if (Room* room = rooms.FindByUuid(blob.room); room && room->blobs.contains(blob.uuid)) {
        // The kept frame is sent without being built again; only its addressee is overwritten,
        // with each request. A blob that is not there is answered with its room and uuid alone.
        SendFrame(client, room->blobs.at(blob.uuid), client.state.peer.networkId);
    } else {
        Send(client, {Types::Blob, Blob{blob.room, blob.uuid}});
    }
}

void RoomService::SetBlob(Client& client, const Blob& blob) {
    if (!client.room || client.room->info.uuid != blob.room) {
        // `KeepBlob` returns a value on failure, not on success: the limit that the blob would
        // pass. A blob that is kept gets no answer.
        Refuse(client, "a blob for a room that it is not in");
    } else if (const auto limit = rooms.KeepBlob(*client.room, blob.uuid, FrameOf({Types::Blob, blob}))) {
        Refuse(client, "a blob that would take the blobs of " + *limit, Offence::None);
    }
}

// `before` must be counted in `recordBytes` already. With 900 bytes counted and 1000 allowed,
// growing a record from 100 to 300 gives 1100 and does not fit, unless 300 is still ordinary.
// Ordinary and shrinking records pass even when the budget is used up, so the sum may exceed it.
bool RoomService::FitsRecords(std::size_t before, std::size_t after) const {
    return after <= OrdinaryRecord || after <= before || recordBytes - before + after <= mostRecordBytes;
}

void RoomService::SetPeer(Client& client, PeerInfo record) {
    if (!client.room) record.properties = {};
    // The old size is read before `client.SetPeer`, which replaces it, so that the sum changes by
    // the difference.
    const std::size_t before = client.peerSize;
    client.SetPeer(std::move(record));
    recordBytes = recordBytes - before + client.peerSize;
}

void RoomService::Remove(Room& room) {
    // The size is taken off first, as the room is gone after `rooms.Remove`.
    recordBytes -= room.infoSize;
    rooms.Remove(room);
}

// Logging and punishing are separate: each refusal goes through `CountRefusal`, which decides
// whether it is logged, but one with `Offence::None`, such as for lack of space, does not count
// towards dropping the client.
void RoomService::Refuse(Client& client, std::string_view what, Offence offence) {
    if (Rooms::CountRefusal(client.state)) {
        const std::uint64_t count = client.state.refusals;
        Log::Warning(count <= Rooms::RefusalsLoggedEach
                         ? fmt::format("{}: refused {}", client.Name(), what)
                         : fmt::format("{}: refused {}; {} refusals in all, of which only the first {} and each "
                                       "power of two are logged",
                                       client.Name(), what, count, Rooms::RefusalsLoggedEach));
    }
    if (offence == Offence::None) return;
    const auto now = std::chrono::steady_clock::now();
    // The window does not slide: it begins with an offence and lasts `RefusalWindow`, and the
    // first offence after that starts a new one with a count of 1.
    if (now - client.refusalsSince >= RefusalWindow) {
        client.refusalsSince = now;
        client.recentRefusals = 0;
    }
    if (++client.recentRefusals >= MostRefusals) {
        client.Drop(fmt::format("it was refused {} times within {} s", MostRefusals, RefusalWindow.count()));
    }
}

void RoomService::Reject(Client& client, const JoinRequest& request, std::string reason, Offence offence) {
    Refuse(client, "a join: " + reason, offence);
    // The answer goes to the id in the request, because a rejected join does not change the
    // client's record, which may hold another id.
    SendTo(client, request.peer.networkId, {Types::Rejected, RejectedArgs{std::move(reason), request}});
}

void RoomService::SendRoomState(Client& client) {
    const SetRoom state =
        client.room ? Rooms::RoomState(client.room->info, client.room->members, &Client::state) : SetRoom();
    Send(client, {Types::SetRoom, state});
}

void RoomService::Send(std::span<Client* const> clients, const Message& answer) {
    std::string frame = FrameOf(answer);
    // One frame serves all receivers: the addressee is overwritten in place for each, so the bytes
    // given to `Deliver` change as soon as the next one's turn comes.
    for (Client* client : clients) SendFrame(*client, frame, client->state.peer.networkId);
}

void RoomService::Send(Client& client, const Message& answer) {
    Send(std::array{&client}, answer);
}

void RoomService::SendTo(Client& client, NetworkId addressee, const Message& answer) {
    std::string frame = FrameOf(answer);
    SendFrame(client, frame, addressee);
}

void RoomService::SendFrame(Client& client, std::string& frame, NetworkId addressee) {
    // The addressee stands at the start of the header, right behind the length, and `FrameOf` has
    // put the component id after it. The length stays true, since the id takes the same space for
    // each receiver.
    addressee.ToBytes(BytesOf(frame), LengthSize);
    client.Deliver(AsBytes(frame));
}

}  // namespace Vorn::Server
