/*
 * Keeps this peer's voice calls with the others in its room. A peer that enters asks those already
 * there: it makes its polite half, then sends the id under which the receiver makes the other
 * half. Each frame the calls are polled: one that connects displaces its rivals for the same peer,
 * and failed, closed or overdue ones are hung up and may be asked for again later. The number of
 * calls is limited, and what finds no place can wait in a queue. Hanging up erases from the shared
 * map of calls, so loops that do it work on copies.
 */
#include "vorn/voip/voip_peer_connection_manager.h"

#include <cmath>

#include <fmt/core.h>

namespace Vorn::Voip {

using namespace Messaging;
using namespace Rooms;

namespace {

// Sent in the message and compared on arrival, so both peers must use the same text.
constexpr const char* RequestType = "RequestPeerConnection";

}  // namespace

VoipPeerConnectionManager* VoipPeerConnectionManager::Find(const Component& component) {
    return NetworkScene::FindInPeer<VoipPeerConnectionManager>(component);
}

// Picks one call when a peer has several: a connected one, else one that this peer asked for, else
// the oldest. The recorded state counts here, so a call that has just connected is preferred only
// after FollowCalls has seen it.
VoipPeerConnection* VoipPeerConnectionManager::GetPeerConnection(std::string_view peerUuid) const {
    const auto entry = calls.find(peerUuid);
    if (entry == calls.end() || entry->second.empty()) return nullptr;
    const Calls& list = entry->second;
    const auto connected = std::ranges::find(list, PeerConnectionState::connected, &Call::state);
    if (connected != list.end()) return connected->connection.Get();
    const auto asked = std::ranges::find_if(list, [](const Call& call) { return call.connection->IsPolite(); });
    return (asked != list.end() ? *asked : list.front()).connection.Get();
}

VoipPeerConnection* VoipPeerConnectionManager::GetPeerConnection(const Component& component,
                                                                 std::string_view peerUuid) {
    const auto* manager = Find(component);
    return manager ? manager->GetPeerConnection(peerUuid) : nullptr;
}

// The listener is not removed after its first match, so `then` runs again when a replacement call
// with the same peer is announced. It must not assume that it is called once.
void VoipPeerConnectionManager::GetPeerConnectionAsync(std::string peerUuid, ConnectionCallback then) {
    OnPeerConnection.AddListener(
        [peerUuid = std::move(peerUuid), then = std::move(then)](VoipPeerConnection& connection) {
            if (connection.PeerUuid() == peerUuid) then(connection);
        });
}

void VoipPeerConnectionManager::GetPeerConnectionAsync(const Component& component, std::string peerUuid,
                                                       ConnectionCallback then) {
    if (auto* manager = Find(component)) manager->GetPeerConnectionAsync(std::move(peerUuid), std::move(then));
}

void VoipPeerConnectionManager::ProcessMessage(const ReferenceCountedSceneGraphMessage& message) {
    if (const auto request = message.FromJson<Message>(); request.type == RequestType) ObeyRequest(request);
}

void VoipPeerConnectionManager::OnCreate() {
    client = Object().FindInAncestors<RoomClient>();
    // Offers one connection for each peer, the one GetPeerConnection would choose, even while two
    // calls with that peer are competing.
    OnPeerConnection.SetExisting([this] {
        std::vector<Ref<VoipPeerConnection>> connections;
        for (const auto& [uuid, list] : calls) {
            if (auto* chosen = GetPeerConnection(uuid)) connections.emplace_back(*chosen);
        }
        return connections;
    });
    audioSource = CreateAudioSource();
    audioSource->StartAudio();
}

void VoipPeerConnectionManager::OnFirstFrame() {
    context = NetworkScene::Register(*this);
    logger.emplace(context);
    // The client may not have been found in OnCreate. From here on it is required, since the
    // listeners below are attached to it.
    if (!client) client = Object().RequireInAncestors<RoomClient>();
    client->OnJoinedRoom.AddListener(this, &VoipPeerConnectionManager::OnJoinedRoom);
    client->OnPeerRemoved.AddListener(this, &VoipPeerConnectionManager::OnPeerRemoved);
    client->OnRoomUpdated.AddListener(this, &VoipPeerConnectionManager::UpdateIceServerCollection);
}

void VoipPeerConnectionManager::OnJoinedRoom(const IRoom& room) {
    // Comes first because a connection is given the servers at its Setup, and the requests below
    // may create some at once.
    UpdateIceServerCollection(room);
    // Joining the same room again changes nothing of who came first.
    const bool entered = std::exchange(eldersRoom, room.UUID()) != room.UUID();
    // The elders are the peers found here on entering. This peer asks them, so a request from one
    // of them is normally refused; those who come later are not added, and are expected to ask.
    if (entered) elders.clear();
    for (const auto& peer : client->Peers()) {
        if (entered) elders.insert(peer->UUID());
        if (!GetPeerConnection(peer->UUID())) RequestPeerConnection(*peer);
    }
}

void VoipPeerConnectionManager::OnFrame() {
    FollowCalls();
    AskThoseDue();
    for (const auto& road : {voiceLog, chatterLog}) road->SayQuiet(Time::Real());
}

void VoipPeerConnectionManager::UpdateIceServerCollection(const IRoom& room) {
    // New servers reach only the connections made afterwards, as existing ones are not set up
    // again.
    const auto text = room[Rooms::IceServersKey];
    if (!text || !iceServersText.Changed(*text)) return;
    try {
        FromJsonOverwrite(*text, iceServers);
    } catch (const JsonError& error) {
        // The text itself may hold passwords. Any member can change it, as often as it likes.
        voiceLog->Write(Log::Level::Error, room.UUID(), Time::Real(),
                        [&] { return fmt::format("The room's \"ice-servers\" cannot be read. {}", error.what()); });
    }
}

void VoipPeerConnectionManager::OnPeerRemoved(const IPeer& peer) {
    const std::string& uuid = peer.UUID();
    DestroyPeerConnections(uuid);
    std::erase_if(waiting, [&](const Waiting& entry) { return entry.uuid == uuid; });
    retries.erase(uuid);
    elders.erase(uuid);
    refused.erase(uuid);
    for (const auto& road : {voiceLog, chatterLog}) road->SayNow(uuid);
    // Comes last, when the calls of the peer that left no longer take up places and its own
    // entries are out of the queue.
    CallThoseWaiting();
}

// Makes this side's half before telling the other, so that it is registered under the id when the
// offer arrives. If there is no place or the creation fails, nothing is sent, and the other side
// is not left with half a call.
void VoipPeerConnectionManager::RequestPeerConnection(const IPeer& peer) {
    if (!HasRoomFor(peer.UUID(), std::nullopt)) return;
    const NetworkId objectid = NetworkScene::GenerateUniqueId();
    logger->Log("CreatePeerConnectionForPeer", objectid, peer.NetworkObjectId());
    if (!TryToCreatePeerConnection(objectid, peer.UUID(), /*polite=*/true)) return;
    context.SendJson(peer.NetworkObjectId(), Message{RequestType, objectid, client->Me().UUID()});
    logger->Log(RequestType, objectid, peer.NetworkObjectId());
}

void VoipPeerConnectionManager::ObeyRequest(const Message& request) {
    const std::string& uuid = request.uuid;
    if (!client || !client->FindPeer(uuid)) {
        voiceLog->Write(Log::Level::Warning, uuid, Time::Real(), [&] {
            return fmt::format("Ignoring a voice connection request of \"{:.64}\", who is not in the room.", uuid);
        });
        return;
    }
    // A repeated request, or one from a peer whose call is already connected, needs no second
    // connection.
    if (IsAnswered(uuid, request.objectid)) return;
    const auto isWaiting = [&](const Waiting& entry) {
        return entry.uuid == uuid && entry.request == request.objectid;
    };
    if (std::ranges::any_of(waiting, isWaiting)) return;

    // An elder's request is accepted only while this peer's own is unanswered, since the two may
    // have been sent at the same time.
    const bool ownUnanswered = CrossesOwnRequest(uuid);
    if (elders.contains(uuid) && !ownUnanswered) {
        return Warn(uuid,
                    "was in the room before this peer came, so it does not ask for a voice connection: a request "
                    "under its name is ignored");
    }
    // Of two requests that cross, both sides answer the one of the lower uuid. This peer's own call stays all the
    // same, since the request may be another's under that name.
    if (ownUnanswered && !(uuid < client->Me().UUID())) return;
    if (!HasRoomFor(uuid, request.objectid)) return;
    CreateForRequest(request.objectid, uuid);
}

// This half is not polite, so it makes the offer. A failure is logged here but not reported to the
// asker.
void VoipPeerConnectionManager::CreateForRequest(NetworkId objectid, const std::string& peerUuid) {
    logger->Log("CreatePeerConnectionForRequest", objectid);
    TryToCreatePeerConnection(objectid, peerUuid, /*polite=*/false);
}

// Looks for the id itself, so that a repeated request is recognised whatever state its call is in,
// and otherwise for a call that FollowCalls has recorded as connected.
bool VoipPeerConnectionManager::IsAnswered(std::string_view peerUuid, NetworkId objectid) const {
    const auto known = calls.find(peerUuid);
    return known != calls.end() && std::ranges::any_of(known->second, [&](const Call& call) {
               return call.connection->Id() == objectid || call.state == PeerConnectionState::connected;
           });
}

// Reads the live state, not the recorded one: as soon as the connection leaves `new_`, the request
// no longer counts as unanswered.
bool VoipPeerConnectionManager::CrossesOwnRequest(const std::string& peerUuid) const {
    const auto known = calls.find(peerUuid);
    return known != calls.end() && std::ranges::any_of(known->second, [](const Call& call) {
               return call.connection->IsPolite() &&
                      call.connection->GetPeerConnectionState() == PeerConnectionState::new_;
           });
}

// The name is cut to 64 characters in the line, because a uuid taken from a message can be of any
// length.
void VoipPeerConnectionManager::Warn(const std::string& peerUuid, std::string_view text) {
    voiceLog->Write(Log::Level::Warning, peerUuid, Time::Real(),
                    [&] { return fmt::format("The peer \"{:.64}\" {}.", peerUuid, text); });
}

VoipMicrophoneInput& VoipPeerConnectionManager::CreateAudioSource() {
    return Object().AddChild("Voip Microphone Input").Add<VoipMicrophoneInput>();
}

// More than a test: when the limit is reached it also queues the call for CallThoseWaiting. A
// caller that gets false should simply stop. Without a `request` the entry means that this peer
// wants to ask; with one, that it has been asked under that id.
bool VoipPeerConnectionManager::HasRoomFor(const std::string& peerUuid, std::optional<NetworkId> request) {
    if (CallCount() < MostConnections) return true;
    const auto isSameKind = [&](const Waiting& entry) {
        return entry.uuid == peerUuid && entry.request.has_value() == request.has_value();
    };
    // Counts both kinds of entry, so a peer that sends many requests fills only its own places,
    // and further ones are dropped.
    const auto waits = std::ranges::count(waiting, peerUuid, &Waiting::uuid);
    // A peer to be asked is asked once, and what a name asks waits in its few places.
    if ((request || std::ranges::none_of(waiting, isSameKind)) && waits < std::ptrdiff_t{MostWaitingEach}) {
        waiting.push_back({peerUuid, request});
    }
    // The warning is written once for a peer, until OnPeerRemoved forgets it.
    if (refused.insert(peerUuid).second) {
        voiceLog->Write(Log::Level::Warning, peerUuid, Time::Real(), [&] {
            return fmt::format(
                "Refusing a voice connection with \"{:.64}\" for now: a peer keeps at most {} voice connections.",
                peerUuid, MostConnections);
        });
    }
    return false;
}

void VoipPeerConnectionManager::CallThoseWaiting() {
    while (CallCount() < MostConnections && !waiting.empty()) {
        // Copied and removed before it is used, so each turn shortens the queue and the loop ends
        // even if a creation fails.
        const Waiting next = waiting.front();
        waiting.pop_front();
        const IPeer* peer = client ? client->FindPeer(next.uuid) : nullptr;
        if (!peer) continue;
        if (next.request) {
            // The request may have been overtaken while it waited, by a call under the same id or
            // by another that connected.
            if (!IsAnswered(next.uuid, *next.request)) CreateForRequest(*next.request, next.uuid);
        } else if (!GetPeerConnection(next.uuid)) {
            RequestPeerConnection(*peer);
        }
    }
}

// Polls the states and works in two passes. The first only records what has to be done, because
// hanging up erases from the lists, and from the map, that it is walking through.
void VoipPeerConnectionManager::FollowCalls() {
    const double now = Time::Real();
    struct Change {
        // A copy, since the map entry that owns the key may be erased while the change is carried
        // out.
        std::string uuid;
        Ref<VoipPeerConnection> connection;
        std::string reason;  ///< Why it is hung up; empty for one that connected.
    };
    std::vector<Change> changes;
    for (auto& [uuid, list] : calls) {
        std::erase_if(list, [](const Call& call) { return !call.connection; });  // Destroyed with their object.
        for (Call& call : list) {
            const PeerConnectionState state = call.connection->GetPeerConnectionState();
            const bool changed = std::exchange(call.state, state) != state;
            // The deadline runs from the last change of state, not from creation: a call that goes
            // from `new_` to `connecting` gets the full time again, and so does one that drops
            // from `connected` to `disconnected`.
            if (changed) call.since = now;
            if (state == PeerConnectionState::failed || state == PeerConnectionState::closed) {
                changes.push_back(
                    {uuid, call.connection, state == PeerConnectionState::failed ? "it failed" : "it was closed"});
            } else if (state == PeerConnectionState::connected) {
                // Noted only on the change, or a healthy call would be handled again in each
                // frame.
                if (changed) changes.push_back({uuid, call.connection, {}});
            } else if (now - call.since > ConnectDeadline) {
                changes.push_back(
                    {uuid, call.connection, fmt::format("it was not connected within {} s", ConnectDeadline)});
            }
        }
    }
    for (const auto& [uuid, connection, reason] : changes) {
        // If two calls with a peer connect in the same frame, the first one handled hangs up the
        // second, whose own change is then skipped.
        if (!IsKept(uuid, connection.Get())) continue;  // Hung up already, for another that connected.
        if (reason.empty()) {
            KeepOnly(uuid, *connection);
        } else {
            HangUp(uuid, *connection, reason);
        }
    }
    // Hanging up may have freed places for those in the queue.
    if (!changes.empty()) CallThoseWaiting();
}

void VoipPeerConnectionManager::KeepOnly(const std::string& peerUuid, VoipPeerConnection& connected) {
    // Success forgets the earlier attempts, so a later failure starts again from the shortest
    // delay.
    retries.erase(peerUuid);
    // Collected first, because HangUp erases from the list. The connected call stays in it, so
    // these hang-ups do not lead to a new request.
    std::vector<Ref<VoipPeerConnection>> others;
    for (const Call& call : calls[peerUuid]) {
        if (call.connection.Get() != &connected) others.push_back(call.connection);
    }
    for (const auto& other : others) {
        if (IsKept(peerUuid, other.Get())) HangUp(peerUuid, *other, "another call with it connected");
    }
    for (Call& call : calls[peerUuid]) {
        // Those who took an earlier call with the peer take this one.
        if (call.connection.Get() == &connected && !std::exchange(call.announced, true)) {
            OnPeerConnection.Raise(connected);
        }
    }
}

void VoipPeerConnectionManager::HangUp(const std::string& peerUuid, VoipPeerConnection& connection,
                                       std::string_view reason) {
    // Both are read before Destroy, while the connection still has its state.
    const bool connected = connection.GetPeerConnectionState() == PeerConnectionState::connected;
    const bool asked = connection.IsPolite();
    voiceLog->Write(Log::Level::Information, peerUuid, Time::Real(), [&] {
        return fmt::format("Hanging up the voice connection with \"{:.64}\": {}.", peerUuid, reason);
    });
    Destroy(connection);
    // As long as another call with the peer is left, that one may still connect, and no retry is
    // needed.
    if (calls.contains(peerUuid)) return;
    // The peer that came later asks, whichever side this call had, so that the two do not stay silent.
    if (!connected && (asked || elders.contains(peerUuid))) AskAgainLater(peerUuid);
}

// The delay doubles with each attempt: FirstRetryDelay, then 2, 4 and 8 times that, up to
// LongestRetryDelay. The count stops at 32, which keeps the power finite and the counter from
// overflowing.
void VoipPeerConnectionManager::AskAgainLater(const std::string& peerUuid) {
    Retry& retry = retries[peerUuid];
    retry.due = Time::Real() + std::min(FirstRetryDelay * std::exp2(retry.attempts), LongestRetryDelay);
    retry.attempts = std::min(retry.attempts + 1, 32);
}

void VoipPeerConnectionManager::AskThoseDue() {
    const double now = Time::Real();
    std::vector<std::string> due;
    for (auto& [uuid, retry] : retries) {
        if (retry.due && *retry.due <= now) {
            // Only the due time is cleared. The entry keeps its count of attempts, so that the
            // next failure waits longer.
            retry.due.reset();
            due.push_back(uuid);
        }
    }
    for (const std::string& uuid : due) {
        const IPeer* peer = client ? client->FindPeer(uuid) : nullptr;
        // The peer may have left or gained a call by now, and then it is not asked.
        if (peer && !GetPeerConnection(uuid)) RequestPeerConnection(*peer);
    }
}

// Turns an exception into false and removes what was half made, so that it does not hold one of
// the limited places. Other calls with the same peer are left alone.
bool VoipPeerConnectionManager::TryToCreatePeerConnection(NetworkId objectid, const std::string& peerUuid,
                                                          bool polite) {
    try {
        CreatePeerConnection(objectid, peerUuid, polite);
        return true;
    } catch (const std::exception& failure) {
        voiceLog->Write(Log::Level::Error, peerUuid, Time::Real(), [&] {
            return fmt::format("Cannot make a voice connection with \"{:.64}\": {}", peerUuid, failure.what());
        });
        if (const auto known = calls.find(peerUuid); known != calls.end()) {
            // Walks through a copy, since Destroy erases from the list and may remove the map
            // entry with it.
            for (const Call& call : Calls(known->second)) {
                if (call.connection && call.connection->Id() == objectid) Destroy(*call.connection);
            }
        }
        return false;
    }
}

VoipPeerConnection& VoipPeerConnectionManager::CreatePeerConnection(NetworkId objectid, const std::string& peerUuid,
                                                                    bool polite) {
    SceneObject& object = Object().AddChild("Voip Peer Connection " + peerUuid);
    auto& connection = object.Add<VoipPeerConnection>();
    Calls& list = calls[peerUuid];
    // Decided before the call is added. A second call with the same peer is recorded as
    // unannounced, and KeepOnly announces it if it connects.
    const bool first = list.empty();
    list.push_back({connection, Time::Real(), PeerConnectionState::new_, first});  // First, so a failure can find it.
    // The logs are set before Setup, so that whatever is reported during it is already counted.
    connection.log = voiceLog;
    connection.chatter = chatterLog;
    auto& sink = object.AddChild("Voip Audio Output + " + peerUuid).Add<VoipAudioSourceOutput>();
    connection.Setup(objectid, peerUuid, polite, iceServers.servers, *audioSource, sink);
    // Raised after Setup, so that listeners receive a connection with its id, peer and playback in
    // place.
    if (first) OnPeerConnection.Raise(connection);
    return connection;
}

// Schedules no retry, unlike HangUp, as it serves a peer that has left.
void VoipPeerConnectionManager::DestroyPeerConnections(const std::string& peerUuid) {
    const auto known = calls.find(peerUuid);
    if (known == calls.end()) return;
    for (const Call& call : Calls(known->second)) {
        if (call.connection) Destroy(*call.connection);
    }
}

void VoipPeerConnectionManager::Destroy(VoipPeerConnection& connection) {
    // Now rather than at the end of the frame: a peer asked to connect in this frame may need its descriptors.
    connection.HangUp();
    if (const auto sink = connection.AudioSink()) sink->Object().Destroy();
    connection.Object().Destroy();
    // The connection can still be read here, because destroying its object takes effect at the end
    // of the frame.
    const auto known = calls.find(connection.PeerUuid());
    if (known == calls.end()) return;
    std::erase_if(known->second, [&](const Call& call) { return call.connection.Get() == &connection; });
    // An empty list is removed, because HangUp takes the presence of the entry to mean that
    // another call remains.
    if (known->second.empty()) calls.erase(known);
}

// Tells whether a connection noted earlier is still in the list; a reference that has become null
// counts as not kept.
bool VoipPeerConnectionManager::IsKept(std::string_view peerUuid, const VoipPeerConnection* connection) const {
    const auto known = calls.find(peerUuid);
    return connection && known != calls.end() &&
           std::ranges::any_of(known->second, [&](const Call& call) { return call.connection.Get() == connection; });
}

// Counts calls, not peers: two competing calls with one peer take two places, and a call that is
// still connecting takes one as well.
std::size_t VoipPeerConnectionManager::CallCount() const {
    std::size_t count = 0;
    for (const auto& [uuid, list] : calls) count += list.size();
    return count;
}

}  // namespace Vorn::Voip
