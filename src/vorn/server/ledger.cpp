/*
 * Keeps account of every admitted connection, both as a reader with bytes waiting and as a sender
 * that causes them. `Queue` puts bytes into the reader's window or into a lane for their sender,
 * `Pending` refills the window from the lanes, and `Written` takes off what the socket took. A
 * sender whose lane reaches `Share` may be held until the lane drains and `EndTurn` resumes it.
 * `Taken` keeps unfinished messages within their budgets, and `Sweep` enforces the deadlines. Many
 * methods reckon with the stored `now`, which is set when something happens and not at each use.
 */
#include "vorn/server/ledger.h"

#include <algorithm>

#include <fmt/core.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/resource.h>

#include "vorn/engine/core/system/log.h"
#include "vorn/server/io/session.h"

namespace Vorn::Server {
namespace {

/// An output window that a burst has grown beyond this is given back once it is empty.
constexpr std::size_t LargestIdleWindow = 4 * Ledger::Window;

constexpr std::size_t LeastConnectionsPerSource = 64;
constexpr int SweepsInSilence = 30;
constexpr int SweepsInOtherLimits = 10;

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// With nothing configured, a sixteenth of the process's soft descriptor limit, but at least 64: a
// limit of 65536 gives 4096, one of 512 gives 64.
std::size_t ConnectionsPerSource(std::size_t configured) {
    if (configured > 0) return configured;
    rlimit descriptors{};
    getrlimit(RLIMIT_NOFILE, &descriptors);
    return std::max<std::size_t>(LeastConnectionsPerSource, descriptors.rlim_cur / 16);
}

void Append(Bytes& to, ByteView bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

}  // namespace

Account::Lane* Account::LaneOf(std::uint64_t sender) {
    const auto found = std::ranges::find(lanes, sender, &Lane::sender);
    return found == lanes.end() ? nullptr : &*found;
}

Ledger::Ledger(RoomService& service, Limits limits) : service(service), limits(limits) {
    this->limits.connectionsPerSource = ConnectionsPerSource(limits.connectionsPerSource);
}

Account& Ledger::AccountOf(Session& session) {
    return session.account;
}

const Account& Ledger::AccountOf(const Session& session) {
    return session.account;
}

// The smallest share decides, so that a deadline is noticed soon after it passes: a silence limit
// of 60 s asks for a sweep every 2 s, a handshake limit of 10 s for one every second, and the
// latter wins.
Clock::duration Ledger::SweepInterval() const {
    return std::min({Clock::duration(limits.silence) / SweepsInSilence,
                     Clock::duration(limits.slowReader) / SweepsInOtherLimits,
                     Clock::duration(limits.stalledMessage) / SweepsInOtherLimits,
                     Clock::duration(limits.handshake) / SweepsInOtherLimits,
                     Clock::duration(limits.firstMessage) / SweepsInOtherLimits});
}

// Connections and sources.

bool Ledger::Admit(Session& session, const std::string& source, bool handshakes) {
    Account& account = AccountOf(session);
    const auto place = sources.try_emplace(source).first;
    // A refusal leaves no empty entry behind, since a source at its limit has connections already.
    // The `forgotten` mark makes a later `Queue` or `Forget` return before it touches the source,
    // which this account was not given.
    if (place->second.connections >= limits.connectionsPerSource) {
        ++refusedConnections;
        account.forgotten = true;
        return false;
    }
    ++place->second.connections;
    now = Clock::now();
    account.source = &*place;
    account.id = nextId++;
    account.index = accounts.size();
    accounts.push_back(&account);
    account.handshaken = !handshakes;
    account.acceptedAt = account.progressAt = account.heardAt = account.spokeAt = now;
    return true;
}

void Ledger::Forget(Session& session) {
    Account& account = AccountOf(session);
    if (std::exchange(account.forgotten, true)) return;
    Discard(session);
    // Nobody waits for it any more; what it sent still goes to those it was meant for.
    for (Account* reader : std::exchange(account.pacedAt, {})) {
        if (Account::Lane* lane = reader->LaneOf(account.id)) lane->pacer = nullptr;
    }
    // `held` still shares ownership of this session, and `EndTurn` looks through that list just
    // when something has drained.
    if (account.held) drained = true;
    totalUnfinished -= account.unfinished;
    Account::Source& source = account.source->second;
    source.unfinished -= std::exchange(account.unfinished, 0);
    // Erased through an iterator, since the key searched for lives in the entry itself. With the
    // last connection gone, `account.source` points at nothing.
    if (--source.connections == 0) sources.erase(sources.find(account.source->first));
    // The last account fills the gap, so that removal takes the same time however many there are:
    // forgetting A in [A, B, C] leaves [C, B], with C's index now 0.
    accounts.back()->index = account.index;
    accounts[account.index] = accounts.back();
    accounts.pop_back();
}

bool Ledger::FreeDescriptor() {
    Account* idlest = nullptr;
    for (Account* account : accounts) {
        if (RoomService::MembersOf(account->session).empty() && (!idlest || account->spokeAt < idlest->spokeAt))
            idlest = account;
    }
    if (!idlest) return false;
    ++freedDescriptors;
    idlest->session.Close();
    return true;
}

// As a reader.

void Ledger::Queue(Session& readerSession, ByteView bytes, bool ownAnswer) {
    Account& reader = AccountOf(readerSession);
    if (reader.forgotten) return;
    if (reader.Backlog() + bytes.size() > LongestBacklog) {
        return readerSession.Drop(fmt::format("what it had not read would pass {} MiB", LongestBacklog >> 20));
    }
    // An answer of the server's own, or bytes queued while no sender is set, count against the
    // reader itself.
    Account* cause = ownAnswer || !sender ? &reader : &AccountOf(*sender);
    try {
        // Straight into the window just while no lane waits, or these bytes would overtake older
        // ones. The test looks at what was there before, so a long message goes in whole and may
        // take the window far beyond `Window`.
        if (reader.laneBytes == 0 && reader.window.size() - reader.sent < Window) {
            if (reader.window.size() == reader.sent) reader.windowSince = now;
            Appended(reader, bytes);
        } else {
            Account::Lane* lane = reader.LaneOf(cause->id);
            if (!lane) lane = &reader.lanes.emplace_back(Account::Lane{.sender = cause->id});
            lane->messages.push_back({now, BusyFor(reader), Bytes(bytes.begin(), bytes.end())});
            lane->bytes += bytes.size();
            reader.laneBytes += bytes.size();
            // `flooded` outlasts the pacing: that ends once the lane is below `Share`, the mark
            // when the lane is empty, and until then `LongestOwed` does not count the lane against
            // the reader. A sender already forgotten is not made the pacer, since `Forget` has
            // finished clearing such pointers.
            if (lane->bytes >= Share) {
                lane->flooded = true;
                if (!lane->pacer && !cause->forgotten) {
                    lane->pacer = cause;
                    cause->pacedAt.push_back(&reader);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        return readerSession.Drop("there was no memory for what it is sent");
    }
    reader.handedInTurn = turn;
    totalBacklog += bytes.size();
    while (totalBacklog > limits.backlogBytes && DropLongestUnread()) {
    }
}

bool Ledger::HasPending(const Session& reader) const {
    return AccountOf(reader).Backlog() > 0;
}

ByteView Ledger::Pending(Session& readerSession) {
    Account& reader = AccountOf(readerSession);
    Refill(reader);
    return ByteView(reader.window).subspan(reader.sent);
}

/// Takes whole messages from the lanes into the window by deficit round robin, each sender's in order.
void Ledger::Refill(Account& reader) {
    while (reader.laneBytes > 0 && reader.window.size() - reader.sent < Window) {
        if (reader.nextLane >= reader.lanes.size()) reader.nextLane = 0;
        Account::Lane& lane = reader.lanes[reader.nextLane];
        // A lane's credit grows by `Quantum` at each visit, and a message waits until it is
        // covered: one of 2.5 quanta goes on the third visit, at 3, and leaves 0.5. So long
        // messages win a sender no larger share than short ones.
        lane.deficit += Quantum;
        while (!lane.messages.empty() && lane.messages.front().bytes.size() <= lane.deficit &&
               reader.window.size() - reader.sent < Window) {
            const Account::Queued& queued = lane.messages.front();
            const Bytes& message = queued.bytes;
            if (reader.window.size() == reader.sent) reader.windowSince = queued.at;
            Appended(reader, message);
            lane.deficit -= message.size();
            lane.bytes -= message.size();
            reader.laneBytes -= message.size();
            // Last, since `queued` and `message` refer to the entry that this removes.
            lane.messages.pop_front();
        }
        if (lane.bytes < Share) Unpace(reader, lane);
        if (lane.messages.empty()) {
            // The next lane slides into this place, so `nextLane` stays. Unused credit goes with
            // the lane, so that a sender cannot save it up while nothing of its own waits.
            reader.lanes.erase(reader.lanes.begin() + static_cast<std::ptrdiff_t>(reader.nextLane));
        } else {
            ++reader.nextLane;
        }
    }
}

void Ledger::Appended(Account& reader, ByteView bytes) {
    Append(reader.window, bytes);
    // Nothing leaves the lanes while a long message fills the window. This clock runs until
    // `Written` finds at most `Window` unsent, and `LongestOwed` leaves the time out.
    if (!reader.busySince && reader.window.size() - reader.sent > Window) reader.busySince = now;
}

Clock::duration Ledger::BusyFor(const Account& reader) const {
    return reader.busyFor + (reader.busySince ? now - *reader.busySince : Clock::duration());
}

void Ledger::Unpace(Account& reader, Account::Lane& lane) {
    if (lane.bytes == 0) lane.flooded = false;
    if (!lane.pacer) return;
    std::erase(lane.pacer->pacedAt, &reader);
    lane.pacer = nullptr;
    // The next `EndTurn` then looks at the held senders again; this one may still be held by
    // another reader.
    drained = true;
}

void Ledger::Written(Session& readerSession, std::size_t count) {
    Account& reader = AccountOf(readerSession);
    reader.sent += count;
    reader.written += count;
    totalBacklog -= count;
    if (reader.busySince && reader.window.size() - reader.sent <= Window) {
        reader.busyFor += Clock::now() - *std::exchange(reader.busySince, std::nullopt);
    }
    // With 100 KiB in the window, 40 sent leave it as it is; at 50 sent, the other 50 move to the
    // front. A move thus copies no more bytes than were sent since the last one.
    if (reader.sent < reader.window.size() - reader.sent) return;  // Moving the rest forward only now keeps it linear.
    reader.window.erase(reader.window.begin(), reader.window.begin() + static_cast<std::ptrdiff_t>(reader.sent));
    reader.sent = 0;
    if (reader.window.empty() && reader.window.capacity() > LargestIdleWindow) reader.window = Bytes();
}

void Ledger::Discard(Session& readerSession) {
    Account& reader = AccountOf(readerSession);
    totalBacklog -= reader.Backlog();
    for (Account::Lane& lane : reader.lanes) {
        // Zeroed first, so that `Unpace` ends the flood along with the pacing.
        lane.bytes = 0;
        Unpace(reader, lane);
    }
    reader.lanes.clear();
    reader.laneBytes = 0;
    reader.window = Bytes();
    reader.sent = 0;
    reader.busySince.reset();
}

bool Ledger::KeepsUp(const Account& reader) const {
    // A reader that stops holds its senders back for a quarter of the slow-reader limit, 5 s of
    // 20; after that it no longer slows them, and what they send it piles up until a limit or a
    // deadline ends it.
    return now - reader.progressAt < limits.slowReader / 4;
}

void Ledger::UpdateProgress(Account& reader) {
    int unacknowledged = 0;
    if (ioctl(reader.session.GetSocket().native_handle(), SIOCOUTQ, &unacknowledged) != 0) unacknowledged = 0;
    // `SIOCOUTQ` counts what the peer has not acknowledged yet: of 10,000 bytes written with 4,000
    // still there, 6,000 have arrived. A change is progress, and so is having nothing to read, so
    // that the clock of an idle reader does not run. If the call fails, all that was written
    // passes for acknowledged.
    const std::uint64_t acked = reader.written - static_cast<std::uint64_t>(std::max(unacknowledged, 0));
    if (acked != reader.acked || (reader.Backlog() == 0 && unacknowledged == 0)) reader.progressAt = now;
    reader.acked = acked;
}

/// Of what it should keep up with: neither its own answers, nor what a flooder that it paces has queued, nor the time
/// that it was busy with one long message.
std::optional<Clock::duration> Ledger::LongestOwed(const Account& reader) const {
    std::optional<Clock::duration> longest;
    const Clock::duration busy = BusyFor(reader);
    for (const Account::Lane& lane : reader.lanes) {
        if (lane.sender == reader.id || lane.flooded || lane.messages.empty()) continue;
        const Account::Queued& head = lane.messages.front();
        // `busyAt` is the busy time as it stood when the message was queued: one that has waited
        // 20 s, of which the window was busy for 12, counts as 8 s old.
        longest = std::max(longest.value_or(Clock::duration()), now - head.at - (busy - head.busyAt));
    }
    return longest;
}

Clock::time_point Ledger::UnreadSince(const Account& reader) const {
    Clock::time_point since = reader.window.size() > reader.sent ? reader.windowSince : now;
    for (const Account::Lane& lane : reader.lanes) {
        if (!lane.messages.empty()) since = std::min(since, lane.messages.front().at);
    }
    return since;
}

bool Ledger::DropLongestUnread() {
    Account* longest = nullptr;
    for (Account* account : accounts) {
        if (account->handedInTurn == turn || account->Backlog() == 0) continue;
        if (!longest || UnreadSince(*account) < UnreadSince(*longest)) longest = account;
    }
    if (!longest) return false;  // All were handed their bytes in this turn, which ends with them written.
    longest->session.Drop(fmt::format("its bytes had gone unread longest, {:.1f} s, when all that waited passed {} MiB",
                                      Seconds(now - UnreadSince(*longest)), limits.backlogBytes >> 20));
    return true;
}

// As a sender.

bool Ledger::MayRead(Session& senderSession) {
    return HeldBy(AccountOf(senderSession)) == nullptr;
}

Account* Ledger::HeldBy(Account& account) const {
    for (Account* reader : account.pacedAt) {
        const Account::Lane* lane = reader->LaneOf(account.id);
        // A full share waiting at a reader that keeps up holds the sender, and so do its own
        // unread answers, even if it reads nothing at all. Another reader that has stalled does
        // not, or it could stop everyone who writes to it.
        if (lane && lane->bytes >= Share && (reader == &account || KeepsUp(*reader))) return reader;
    }
    return nullptr;
}

void Ledger::Hold(Session& senderSession) {
    Account& account = AccountOf(senderSession);
    if (account.held) return;
    account.held = account.heldSinceSweep = true;
    account.heldSince = now = Clock::now();
    held.push_back(senderSession.shared_from_this());
    const Account* reader = HeldBy(account);
    // Logged once for a connection. If no reader is found, the mark stays unset for a later hold.
    if (!reader || std::exchange(account.namedAsHeld, true)) return;
    Log::Info(
        reader == &account
            ? fmt::format("{}: read no faster than it reads its own answers, of which more than {} MiB wait",
                          senderSession.Name(), Share >> 20)
            : fmt::format("{}: read no faster than {} reads it, since more than {} MiB of what it sent waits there",
                          senderSession.Name(), reader->session.Name(), Share >> 20));
}

Clock::duration Ledger::HeldFor(const Account& account) const {
    return account.heldFor + (account.held ? now - account.heldSince : Clock::duration());
}

void Ledger::Resume(Account& account) {
    account.heldFor += now - account.heldSince;
    // Cleared before the session goes on, since reading may lead straight back to `Hold`, which
    // does nothing for an account still marked.
    account.held = false;
    account.session.Resume();
}

void Ledger::EndTurn() {
    ++turn;
    if (held.empty() || !std::exchange(drained, false)) return;
    now = Clock::now();
    // In the order they were held, so that each has its turn.
    std::vector<std::shared_ptr<Session>> waiting = std::exchange(held, {});
    for (const auto& session : waiting) {
        Account& account = AccountOf(*session);
        if (!session->IsOpen()) continue;
        if (MayRead(*session)) {
            Resume(account);
        } else {
            held.push_back(session);
        }
    }
}

void Ledger::Arrived(Session& senderSession) {
    now = Clock::now();
    AccountOf(senderSession).heardAt = now;
}

void Ledger::Taken(Session& senderSession, std::size_t size, std::size_t capacity) {
    Account& account = AccountOf(senderSession);
    if (size != account.unfinishedSize) account.grewAt = now;
    const std::uint64_t messages = senderSession.MessageCount();
    const bool finishedOne = std::exchange(account.messagesAtTaken, messages) != messages;
    // A message is new if there was none before, if it has fewer bytes than before, or if one was
    // finished in between. The last catches a step from 900 bytes to 1,200 that belong to the next
    // message.
    if (size > 0 && (account.unfinishedSize == 0 || size < account.unfinishedSize || finishedOne)) {
        account.messageSince = now;  // A message has begun.
        account.heldBeforeMessage = HeldFor(account);
    }
    account.unfinishedSize = size;
    auto& source = account.source->second;
    totalUnfinished = totalUnfinished - account.unfinished + capacity;
    source.unfinished = source.unfinished - account.unfinished + capacity;
    account.unfinished = capacity;
    while (totalUnfinished > limits.unfinishedBytes &&
           DropSlowestMessage([](const Account&) { return true; },
                              fmt::format("all together passed {} MiB", limits.unfinishedBytes >> 20))) {
    }
    // Once it has gone itself, its source holds no more than before it sent these bytes.
    const auto* of = account.source;
    // `forgotten` is tested first, since a drop in either loop may have ended this very connection
    // and erased the source that `of` points to.
    while (
        !account.forgotten && of->second.unfinished > limits.unfinishedBytesPerSource &&
        DropSlowestMessage([of](const Account& other) { return other.source == of; },
                           fmt::format("those of its source passed {} MiB", limits.unfinishedBytesPerSource >> 20))) {
    }
}

template <class Among>
bool Ledger::DropSlowestMessage(Among among, std::string_view budget) {
    // Bytes so far over the time it has been coming, not counting the time held.
    const auto rate = [this](const Account& account) {
        // 60,000 bytes in 10 s, of which the sender was held for 4, make 10,000 bytes a second.
        // `ShortestJudged` is the least time reckoned with, so that a message just begun does not
        // show a huge rate.
        const Clock::duration coming = now - account.messageSince - (HeldFor(account) - account.heldBeforeMessage);
        return static_cast<double>(account.unfinishedSize) / Seconds(std::max(coming, ShortestJudged));
    };
    Account* slowest = nullptr;
    for (Account* account : accounts) {
        if (account->unfinished > 0 && among(*account) && (!slowest || rate(*account) < rate(*slowest)))
            slowest = account;
    }
    if (!slowest) return false;
    slowest->session.Drop(
        fmt::format("its unfinished message, {} bytes so far, had grown least for its time, {:.0f} "
                    "bytes a second, when {}",
                    slowest->unfinishedSize, rate(*slowest), budget));
    return true;
}

// The deadlines.

void Ledger::Sweep(Clock::time_point when) {
    now = when;
    struct Drop {
        Session* session;
        std::string reason;
    };
    std::vector<Drop> drops;
    std::vector<Session*> silentMembers, silentStrangers;
    for (Account* account : accounts) {
        Session& session = account->session;
        const auto since = [&](Clock::time_point then) { return now - then; };
        // Time held is no silence and no stall: the server read nothing from it then.
        if (account->held || std::exchange(account->heldSinceSweep, account->held)) {
            // `heldSinceSweep` is cleared by the first sweep after a hold has ended, so that one
            // which began and ended between two sweeps still resets these clocks.
            account->heardAt = account->spokeAt = account->grewAt = now;
        }
        UpdateProgress(*account);
        const bool inRoom = !RoomService::MembersOf(session).empty();
        const std::uint64_t messages = session.MessageCount();
        // The second test yields whether it was in a room when last noted, so that the silence of
        // one that has left counts from about then, not from its last message.
        if (std::exchange(account->messagesAtSweep, messages) != messages || std::exchange(account->inRoom, inRoom)) {
            account->spokeAt = now;
        }

        // The first deadline that applies gives the reason. Drops wait until the walk is over,
        // since `Forget` reorders `accounts`.
        if (!account->handshaken && since(account->acceptedAt) >= limits.handshake) {
            drops.push_back({&session, "it did not finish its WebSocket handshake in time"});
        } else if (!session.HasSpoken() && since(account->acceptedAt) >= limits.firstMessage) {
            drops.push_back({&session, "it sent no whole message in time"});
        } else if (account->Backlog() > 0 && since(account->progressAt) >= limits.slowReader) {
            drops.push_back({&session, fmt::format("it read nothing for {:g} s while {} bytes waited for it",
                                                   Seconds(limits.slowReader), account->Backlog())});
        } else if (const auto owed = LongestOwed(*account); owed && *owed >= limits.slowReader) {
            drops.push_back({&session, fmt::format("what it had not read, {} bytes, was {:.1f} s old, past the {:g} s "
                                                   "that a reader may fall behind",
                                                   account->Backlog(), Seconds(*owed), Seconds(limits.slowReader))});
        } else if (account->unfinished > 0 && since(account->grewAt) >= limits.stalledMessage) {
            drops.push_back({&session, fmt::format("its unfinished message, {} bytes so far, had no more for {:g} s",
                                                   account->unfinishedSize, Seconds(limits.stalledMessage))});
        } else if (inRoom && since(account->heardAt) >= limits.silence) {
            silentMembers.push_back(&session);
        } else if (!inRoom && session.HasSpoken() && since(account->spokeAt) >= limits.silence) {
            silentStrangers.push_back(&session);
        }
    }
    for (const auto& [session, reason] : drops) session->Drop(reason);
    for (Session* session : silentMembers) {
        if (session->IsOpen()) OnAccountOf(*session, [&] { service.TakeOut(*session, "fell silent in"); });
    }
    for (Session* session : silentStrangers) session->Close();
    if (!silentStrangers.empty()) {
        Log::Info(fmt::format("Closed connections in no room that had sent no message for {:g} s: {}",
                              Seconds(limits.silence), silentStrangers.size()));
    }
    // Summed up from one sweep to the next, so that a flood of refusals makes one line a sweep.
    if (refusedConnections > 0) {
        Log::Warning(fmt::format("Refused connections from sources that held {} already: {}",
                                 limits.connectionsPerSource, std::exchange(refusedConnections, 0)));
    }
    if (freedDescriptors > 0) {
        Log::Warning(fmt::format("Descriptors ran short: closed the connections idle longest in no room: {}",
                                 std::exchange(freedDescriptors, 0)));
    }
    // A reader that held a sender may have stopped reading, or left.
    if (!held.empty()) drained = true;
}

}  // namespace Vorn::Server
