// Who pays for what at the stand-alone server, shown with members on bare sockets that read at a set pace, or not at
// all, and time every message that they are sent.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/log_capture.h"
#include "support/rooms/raw_peer.h"
#include "support/wait.h"
#include "vorn/engine/core/data/guid.h"
#include "vorn/server/standalone_server.h"

namespace Vorn::Testing {
namespace {

using namespace Rooms::Messages;
using namespace std::chrono_literals;
using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

/// Where the members' own messages go: a component that nobody hears, so that the server relays them.
const Messaging::NetworkId RelayObject{5, 6};
constexpr Messaging::ComponentId RelayComponent = 7;

/// A message to the room of `size` payload bytes, which tells its receiver `tag` and when it was sent.
std::string Stamped(char tag, std::size_t size) {
    std::string payload(std::max<std::size_t>(size, 9), tag);
    const std::int64_t now = Clock::now().time_since_epoch().count();
    std::memcpy(payload.data() + 1, &now, sizeof now);
    return Frame(RelayObject, RelayComponent, payload);
}

/// A masked WebSocket frame, as a client sends it: masked with zeros, the payload stands as it is.
std::string Masked(char opcode, std::string_view payload) {
    std::string frame{static_cast<char>(0x80 | opcode)};
    if (payload.size() < 126) {
        frame += static_cast<char>(0x80 | payload.size());
    } else {
        frame += static_cast<char>(0x80 | 126);
        frame += static_cast<char>(payload.size() >> 8);
        frame += static_cast<char>(payload.size() & 0xFF);
    }
    return frame.append(4, '\0').append(payload);
}

std::string JoinFrame(const std::string& room, PeerInfo peer = {}) {
    if (peer.uuid.empty()) peer = {Guid::New().ToString(), Messaging::NetworkId::Unique()};
    return Frame({Types::Join, JoinRequest{.uuid = room, .peer = std::move(peer)}});
}

/// A member on a bare socket. It reads at most `bytesPerSecond`, or all it can, or nothing; and it writes on a
/// thread of its own, so that the test goes on while the server does not read it.
class Member {
public:
    struct Options {
        std::string source = "127.0.0.1";
        int receiveBuffer = 0;      ///< 0 leaves the system's.
        double bytesPerSecond = 0;  ///< 0 for as fast as it can.
        bool reads = true;
    };

    Member(std::uint16_t port, Options options) : options(std::move(options)) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        if (this->options.receiveBuffer > 0) {
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &this->options.receiveBuffer, sizeof(int));
        }
        sockaddr_in local{.sin_family = AF_INET};
        inet_pton(AF_INET, this->options.source.c_str(), &local.sin_addr);
        bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
        sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(port)};
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) ended = true;
        writer = std::jthread([this](std::stop_token stop) { Write(stop); });
        reader = std::jthread([this](std::stop_token stop) { this->options.reads ? Read(stop) : Watch(stop); });
    }
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;
    ~Member() {
        writer.request_stop();
        reader.request_stop();
        wake.notify_all();
        if (writer.joinable()) writer.join();
        if (reader.joinable()) reader.join();
        close(fd);
    }

    void Send(std::string bytes) {
        const std::scoped_lock lock(mutex);
        outbox.push_back(std::move(bytes));
        wake.notify_all();
    }

    /// Writes `bytes` again and again, until `StopFlooding`; `flooded` counts the whole writes.
    void Flood(std::string bytes) {
        const std::scoped_lock lock(mutex);
        flood = std::move(bytes);
        wake.notify_all();
    }
    /// Waits until the last whole write of the flood is done.
    void StopFlooding() {
        std::unique_lock lock(mutex);
        flood.clear();
        EXPECT_TRUE(wake.wait_for(lock, Patience, [&] { return !writing; }));
    }

    std::uint16_t LocalPort() const {
        sockaddr_in local{};
        socklen_t size = sizeof local;
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
        return ntohs(local.sin_port);
    }

    std::size_t Count(char tag) {
        const std::scoped_lock lock(mutex);
        return latencies[static_cast<std::uint8_t>(tag)].size();
    }

    /// Of the messages of `tag` that it has been sent, in milliseconds: the given share's latency, 1 for the longest.
    double Latency(char tag, double share) {
        const std::scoped_lock lock(mutex);
        std::vector<double> sorted = latencies[static_cast<std::uint8_t>(tag)];
        if (sorted.empty()) return INFINITY;
        std::ranges::sort(sorted);
        return sorted[std::min(sorted.size() - 1,
                               static_cast<std::size_t>(share * static_cast<double>(sorted.size())))];
    }

    /// How many of the server's answers hold `text`.
    int Answers(std::string_view text) {
        const std::scoped_lock lock(mutex);
        return static_cast<int>(std::ranges::count_if(
            answers, [&](const std::string& answer) { return answer.find(text) != std::string::npos; }));
    }

    std::atomic<bool> ended = false;  ///< The server has closed the connection.
    std::atomic<std::uint64_t> flooded = 0;

private:
    bool WriteAll(std::string_view bytes, const std::stop_token& stop) {
        while (!bytes.empty() && !stop.stop_requested()) {
            const ssize_t count = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (count > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(count));
            } else if (count < 0 && errno != EAGAIN && errno != EINTR) {
                return false;
            } else {
                pollfd waiting{.fd = fd, .events = POLLOUT};
                poll(&waiting, 1, 20);
            }
        }
        return bytes.empty();
    }

    void Write(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            std::string next;
            bool flooding = false;
            {
                std::unique_lock lock(mutex);
                wake.wait_for(lock, 20ms, [&] { return !outbox.empty() || !flood.empty() || stop.stop_requested(); });
                if (!outbox.empty()) {
                    next = std::move(outbox.front());
                    outbox.pop_front();
                } else if (!flood.empty()) {
                    next = flood;
                    flooding = writing = true;
                }
            }
            if (next.empty()) continue;
            const bool whole = WriteAll(next, stop);
            const std::scoped_lock lock(mutex);
            if (flooding) {
                flooded += whole;
                writing = false;
                wake.notify_all();
            }
            if (!whole) {
                flood.clear();
                return;
            }
        }
    }

    void Read(const std::stop_token& stop) {
        std::string unread;
        std::array<char, 64 << 10> buffer{};
        const auto start = Clock::now();
        double total = 0;
        while (!stop.stop_requested()) {
            pollfd waiting{.fd = fd, .events = POLLIN};
            if (poll(&waiting, 1, 20) <= 0) continue;
            const std::size_t most =
                options.bytesPerSecond > 0
                    ? std::clamp<std::size_t>(static_cast<std::size_t>(options.bytesPerSecond / 100), 256,
                                              buffer.size())
                    : buffer.size();
            const ssize_t count = recv(fd, buffer.data(), most, MSG_DONTWAIT);
            if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) {
                ended = true;
                return;
            }
            if (count < 0) continue;
            unread.append(buffer.data(), static_cast<std::size_t>(count));
            Parse(unread);
            total += static_cast<double>(count);
            if (options.bytesPerSecond > 0) {
                std::this_thread::sleep_until(start +
                                              std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(total / options.bytesPerSecond)));
            }
        }
    }

    /// Without reading, notices that the server has closed the connection.
    void Watch(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            pollfd waiting{.fd = fd, .events = POLLRDHUP};
            if (poll(&waiting, 1, 20) > 0 && (waiting.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
                ended = true;
                return;
            }
        }
    }

    void Parse(std::string& unread) {
        const auto now = Clock::now().time_since_epoch().count();
        std::size_t at = 0;
        const std::scoped_lock lock(mutex);
        for (std::uint32_t length = 0;
             unread.size() - at >= 4 &&
             unread.size() - at - 4 >= (length = ReadNumber<std::uint32_t>(AsBytes(unread), at));
             at += 4 + length) {
            if (length < 10) continue;
            const auto component = ReadNumber<Messaging::ComponentId>(AsBytes(unread), at + 12);
            const std::string_view payload = std::string_view(unread).substr(at + 14, length - 10);
            if (component == RoomServerComponentId) {
                answers.emplace_back(payload.substr(0, 256));
            } else if (payload.size() >= 9) {
                std::int64_t sent = 0;
                std::memcpy(&sent, payload.data() + 1, sizeof sent);
                latencies[static_cast<std::uint8_t>(payload[0])].push_back(static_cast<double>(now - sent) / 1e6);
            }
        }
        unread.erase(0, at);
    }

    Options options;
    int fd = -1;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::deque<std::string> outbox;
    std::string flood;
    bool writing = false;
    std::array<std::vector<double>, 256> latencies;
    std::vector<std::string> answers;
    std::jthread writer, reader;
};

class WhoPaysTest : public testing::Test {
protected:
    ~WhoPaysTest() override {
        if (!HasFailure()) return;
        for (const Log::Level level : {Log::Level::Information, Log::Level::Warning}) {
            for (const std::string& entry : log.Take(level)) std::fprintf(stderr, "%s\n", entry.c_str());
        }
    }

    void Start(Server::ServerOptions options) {
        options.tcp = {"127.0.0.1:0"};
        options.webSocket = {"127.0.0.1:0"};
        server.emplace(options);
        port = static_cast<std::uint16_t>(std::stoi(server->Addresses().at(0).send_to_port));
        webSocketPort = static_cast<std::uint16_t>(std::stoi(server->Addresses().at(1).send_to_port));
    }

    /// A member of `room`, which is made if it is new.
    Member& AddMember(Member::Options options = {}) {
        Member& member = members.emplace_back(port, std::move(options));
        member.Send(JoinFrame(room));
        return member;
    }

    /// Waits until each of `readers` has had a message that `sender` sends now, and again until they all have: the
    /// members' joins may come in any order.
    void Settle(Member& sender, std::initializer_list<Member*> readers) {
        const char tag = static_cast<char>('0' + settled++ % 10);
        ASSERT_TRUE(WaitUntil([&] {
            sender.Send(Stamped(tag, 16));
            std::this_thread::sleep_for(10ms);
            return std::ranges::all_of(readers, [&](Member* member) { return member->Count(tag) > 0; });
        }));
    }

    /// Waits until the server has dropped `member`, which it can tell though it reads nothing.
    bool Dropped(const Member& member) {
        return WaitUntil([&] { return log.Count(fmt::format(":{}: dropped, since", member.LocalPort())) == 1; });
    }

    LogCapture log;
    std::optional<Server::StandaloneServer> server;
    std::list<Member> members;
    std::string room = Guid::New().ToString();
    std::uint16_t port = 0, webSocketPort = 0;
    int settled = 0;
};

/// Runs `tick` `hz` times a second for `duration`, or until it returns false.
template <class Tick>
void Paced(double hz, std::chrono::milliseconds duration, Tick tick) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / hz));
    const auto end = Clock::now() + duration;
    for (auto next = Clock::now(); next < end; next += period) {
        std::this_thread::sleep_until(next);
        if constexpr (std::is_same_v<decltype(tick()), bool>) {
            if (!tick()) return;
        } else {
            tick();
        }
    }
}

struct Laggard {
    const char* name;
    int senders;
    std::size_t messageSize;
    double hz;
    double readsPerSecond;  ///< What the laggard reads; 0 for nothing.
};

class ARoomNeverWaitsTest : public WhoPaysTest, public testing::WithParamInterface<Laggard> {};

INSTANTIATE_TEST_SUITE_P(, ARoomNeverWaitsTest,
                         testing::Values(Laggard{"Stalled", 8, 1000, 72, 0}, Laggard{"Slow", 8, 1000, 72, 32'000},
                                         Laggard{"StalledUnderLongMessages", 1, 500'000, 4, 0}),
                         [](const auto& test) { return test.param.name; });

TEST_P(ARoomNeverWaitsTest, ALaggardIsDroppedWithOneLineAndNobodyWaitsForIt) {
    const Laggard& laggard = GetParam();
    Start({.slowReaderLimit = 3s});
    Member& reader = AddMember();
    std::vector<Member*> senders;
    for (int i = 0; i < laggard.senders; ++i) senders.push_back(&AddMember());
    Member& behind = AddMember(
        {.receiveBuffer = 4096, .bytesPerSecond = laggard.readsPerSecond, .reads = laggard.readsPerSecond > 0});
    Settle(*senders.front(), {&reader});

    // The room's traffic goes on for three times the limit: the laggard goes, and the reader has every message with
    // none delayed for the laggard's sake.
    std::size_t sent = 0;
    Paced(laggard.hz, 9s, [&] {
        for (Member* sender : senders) sender->Send(Stamped('m', laggard.messageSize));
        sent += senders.size();
    });
    EXPECT_TRUE(WaitUntil([&] { return reader.Count('m') == sent; })) << reader.Count('m') << " of " << sent;
    EXPECT_TRUE(Dropped(behind));
    EXPECT_LT(reader.Latency('m', 1), 2000) << "ms, the longest wait";
    EXPECT_EQ(log.Count(": dropped, since"), 1);
    EXPECT_EQ(
        log.Count(" s old, past the 3 s that a reader may fall behind") + log.Count("it read nothing for 3 s while "),
        1);
}

TEST_F(WhoPaysTest, AFloodCostsItsSenderOnly) {
    Start({.slowReaderLimit = 2s});
    Member &fast = AddMember(), &victim = AddMember({.receiveBuffer = 64 << 10, .bytesPerSecond = 16e6}),
           &deaf = AddMember({.receiveBuffer = 4096, .reads = false}), &honest = AddMember(), &flooder = AddMember();
    Settle(honest, {&fast, &victim});

    // The flooder sends as fast as the server reads it, far faster than the victim reads, while the honest member
    // speaks a hundred times a second.
    flooder.Flood(Stamped('f', 1000));
    std::size_t spoken = 0;
    Paced(100, 4s, [&] {
        honest.Send(Stamped('h', 100));
        ++spoken;
    });
    flooder.StopFlooding();

    // Only the deaf member went. Those who read have everything, and the honest member's words waited behind a bounded
    // share of the flood.
    ASSERT_TRUE(WaitUntil([&] { return victim.Count('f') == flooder.flooded && fast.Count('f') == flooder.flooded; }))
        << victim.Count('f') << " and " << fast.Count('f') << " of " << flooder.flooded;
    for (Member* reader : {&fast, &victim}) {
        EXPECT_EQ(reader->Count('h'), spoken);
        EXPECT_LT(reader->Latency('h', 0.99), 250) << "ms, the 99th percentile";
        EXPECT_FALSE(reader->ended);
    }
    EXPECT_TRUE(Dropped(deaf));
    EXPECT_EQ(log.Count(": dropped, since"), 1);
    EXPECT_EQ(log.Count(": read no faster than tcp://"), 1) << "the flooder, named once";
}

TEST_F(WhoPaysTest, NobodyWaitsForAReaderBehindALongMessageNorForAWebSocketMembersPongs) {
    Start({.silenceLimit = 1s, .slowReaderLimit = 2s});
    Member &reader = AddMember({.receiveBuffer = 4096, .bytesPerSecond = 2 << 20}), &pinger = AddMember(),
           &speaker = AddMember();

    // A WebSocket member that sends pings without end and reads none of their pongs.
    Member& deaf = members.emplace_back(webSocketPort, Member::Options{.receiveBuffer = 4096, .reads = false});
    deaf.Send(
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n" +
        Masked(2, JoinFrame(room)));
    std::string pings;
    for (int i = 0; i < 1000; ++i) pings += Masked(9, std::string(125, 'p'));
    deaf.Flood(pings);

    // A reader of 2 MiB a second is sent 12 MiB at once, and every member pings all the while.
    Settle(speaker, {&reader, &pinger});
    speaker.Send(Stamped('l', 12 << 20));
    int pinged = 0;
    Paced(20, Patience, [&] {
        for (Member* member : {&reader, &pinger, &speaker}) {
            member->Send(Frame({Types::Ping, PingRequest{Messaging::NetworkId::Unique()}}));
        }
        return ++pinged < 20 || reader.Count('l') == 0;
    });
    deaf.StopFlooding();

    // Nobody else waited, for the reader or for the deaf member: none was taken for silent, each had every answer, and
    // the deaf member was held for its own answers, and went.
    EXPECT_EQ(reader.Count('l'), 1U);
    for (Member* member : {&reader, &pinger, &speaker}) {
        EXPECT_TRUE(WaitUntil([&] { return member->Answers("sessionId") == pinged; }));
    }
    EXPECT_EQ(log.Count("fell silent"), 0);
    EXPECT_FALSE(reader.ended || pinger.ended);
    EXPECT_TRUE(Dropped(deaf));
    EXPECT_EQ(log.Count("read no faster than it reads its own answers"), 1);
    EXPECT_EQ(log.Count(": dropped, since"), 1);
}

TEST_F(WhoPaysTest, AConnectionPaysForItsOwnAnswers) {
    Start({.slowReaderLimit = 1s});
    Member &reader = AddMember(), &speaker = AddMember(), &greedy = AddMember({.receiveBuffer = 4096, .reads = false});
    Settle(speaker, {&reader});
    // The greedy member keeps a blob and asks for it twelve times, reading nothing: 24 MiB of its own answers.
    greedy.Send(Frame({Types::SetBlob, Blob{room, "big", std::string(2 << 20, 'x')}}));
    for (int i = 0; i < 12; ++i) greedy.Send(Frame({Types::GetBlob, Blob{room, "big"}}));

    // The others go on speaking, and nobody waits for it; it goes, as a reader that falls behind.
    std::size_t spoken = 0;
    Paced(50, 3s, [&] {
        speaker.Send(Stamped('s', 100));
        ++spoken;
    });
    ASSERT_TRUE(WaitUntil([&] { return reader.Count('s') == spoken; }));
    EXPECT_LT(reader.Latency('s', 1), 500) << "ms, the longest wait";
    EXPECT_TRUE(Dropped(greedy));
    EXPECT_EQ(log.Count(": dropped, since"), 1);
}

TEST_F(WhoPaysTest, PastTheBudgetOfAllBacklogsTheLongestUnreadGoAndNotOneJustHandedItsAnswer) {
    Start({.budgets = {.backlogBytes = 6 << 20}});
    Member& keeper = AddMember();
    ASSERT_TRUE(WaitUntil([&] { return keeper.Answers("SetRoom") == 1; }));
    keeper.Send(Frame({Types::SetBlob, Blob{room, "small", std::string(1 << 20, 's')}}));
    keeper.Send(Frame({Types::SetBlob, Blob{room, "large", std::string(4 << 20, 'l')}}));

    // Eight strangers each ask for the small blob and read nothing, one after another: what waits for them passes the
    // budget, and the first to ask goes first.
    std::list<Member> hoarders;
    for (int i = 0; i < 8; ++i) {
        hoarders.emplace_back(port, Member::Options{.receiveBuffer = 4096, .reads = false})
            .Send(Frame({Types::GetBlob, Blob{room, "small"}}));
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(WaitUntil([&] { return log.Count("its bytes had gone unread longest") >= 1; }));

    // A member who reads is handed the large blob at once: those who have not read theirs for longest make way.
    Member& reader = AddMember();
    reader.Send(Frame({Types::GetBlob, Blob{room, "large"}}));
    EXPECT_TRUE(WaitUntil([&] { return reader.Answers("large") == 1 || reader.ended; }));
    EXPECT_FALSE(reader.ended);
    EXPECT_GE(log.Count("its bytes had gone unread longest"), 4);
    EXPECT_EQ(log.Count(fmt::format(":{}: dropped", hoarders.front().LocalPort())), 1);
}

TEST_F(WhoPaysTest, BroadcastsArePaidLikeRelays) {
    Start({});
    Member& reader = AddMember({.receiveBuffer = 64 << 10, .bytesPerSecond = 2e6});
    Member& witness = AddMember();
    Settle(witness, {&reader});
    // A stranger joins and leaves again and again with a record of 1000 KiB: each time the room is sent it twice.
    Member& stranger = members.emplace_back(port, Member::Options{});
    PeerInfo fat{Guid::New().ToString(), Messaging::NetworkId::Unique()};
    fat.properties.Set("fat", std::string(1000 << 10, 'x'));
    stranger.Flood(JoinFrame(room, fat) + Frame({Types::Leave, LeaveRequest{fat}}));
    std::this_thread::sleep_for(4s);
    stranger.StopFlooding();

    // It was read no faster than the reader took what it made the server send; the reader stays, and still has the
    // witness's word in time.
    Settle(witness, {&reader});
    EXPECT_FALSE(reader.ended);
    EXPECT_EQ(log.Count(": dropped, since"), 0);
    EXPECT_EQ(log.Count(": read no faster than tcp://"), 1);
    EXPECT_GT(stranger.flooded, 0U);
}

TEST_F(WhoPaysTest, EachSourceHoldsItsShareOfConnectionsAndUnfinishedBytes) {
    Start({.connectionsPerSource = 4, .budgets = {.unfinishedBytes = 8 << 20, .unfinishedBytesPerSource = 1 << 20}});
    // Six connections from one address: the two beyond its share are closed at once, with one line; another address
    // still gets in.
    std::list<Member> crowd;
    for (int i = 0; i < 6; ++i) crowd.emplace_back(port, Member::Options{});
    EXPECT_TRUE(WaitUntil([&] { return std::ranges::count_if(crowd, [](Member& m) { return bool(m.ended); }) == 2; }));
    Member& elsewhere = members.emplace_back(port, Member::Options{.source = "127.0.0.2"});
    elsewhere.Send(JoinFrame(room));
    EXPECT_TRUE(WaitUntil([&] { return elsewhere.Answers("SetRoom") == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return log.Count("Refused connections from sources that held 4 already: 2") == 1; }));
    crowd.clear();

    // Unfinished messages of 400 KiB: three from one address pass its share, and one of them goes; the one from
    // another address stays, and so does the rest of the budget.
    const auto begin = [&](const std::string& source) {
        Member& member = members.emplace_back(port, Member::Options{.source = source});
        member.Send(Frame({Types::Ping, PingRequest{Messaging::NetworkId::Unique()}}) + "\0\0\x40\0"s +
                    std::string(400 << 10, 'u'));
        EXPECT_TRUE(WaitUntil([&] { return member.Answers("sessionId") == 1; }));
        return &member;
    };
    Member* other = begin("127.0.0.2");
    for (int i = 0; i < 3; ++i) begin("127.0.0.3");
    EXPECT_TRUE(WaitUntil([&] { return log.Count("when those of its source passed 1 MiB") == 1; }));
    other->Send(Frame({Types::Ping, PingRequest{Messaging::NetworkId::Unique()}}));
    EXPECT_FALSE(other->ended);
    EXPECT_EQ(log.Count(": dropped, since"), 1);
}

TEST_F(WhoPaysTest, UnfinishedMessagesAreJudgedByTheirRate) {
    Start({.budgets = {.unfinishedBytes = 1 << 20}});
    Member& reader = AddMember();
    Member& uploader = AddMember();
    Settle(uploader, {&reader});

    // A steady upload of 100 kB a second has come for 2 s when sixteen strangers begin messages with 50 KiB and then
    // send one byte of them every 10 ms: between them, they pass the budget.
    const std::string upload = Stamped('u', 600'000);
    std::size_t at = 0;
    const auto uploadSome = [&] {
        const std::size_t piece = std::min<std::size_t>(1000, upload.size() - at);
        uploader.Send(upload.substr(at, piece));
        at += piece;
    };
    Paced(100, 2s, uploadSome);
    std::list<Member> tricklers;
    for (int i = 0; i < 16; ++i)
        tricklers.emplace_back(port, Member::Options{}).Send("\0\0\x20\0"s + std::string(50 << 10, 't'));
    Paced(100, 7s, [&] {
        if (at < upload.size()) uploadSome();
        for (Member& trickler : tricklers) trickler.Send("t");
    });

    // The upload arrives whole; those that grew least for their time went.
    EXPECT_TRUE(WaitUntil([&] { return reader.Count('u') == 1; }));
    EXPECT_FALSE(uploader.ended);
    EXPECT_GE(log.Count("had grown least for its time"), 1);
    EXPECT_EQ(log.Count("had grown least for its time"), log.Count(": dropped, since"));
}

TEST_F(WhoPaysTest, RefusalsForWantOfSharedSpaceAreNoOffence) {
    Start({.budgets = {.blobBytes = 1 << 20, .recordBytes = 2 << 10}});
    Member& member = AddMember();
    ASSERT_TRUE(WaitUntil([&] { return member.Answers("SetRoom") == 1; }));
    // Sixty updates of a room record of 2.5 KiB and sixty blobs of 2 MiB, each past its budget: each is refused, and
    // answered as before, and the member stays.
    RoomInfo record;
    record.uuid = room;
    record.properties.Set("notes", std::string(2500, 'n'));
    for (int i = 0; i < 60; ++i) {
        member.Send(Frame({Types::UpdateRoom, record}));
        member.Send(Frame({Types::SetBlob, Blob{room, fmt::format("{}", i), std::string(2 << 20, 'b')}}));
    }
    member.Send(Frame({Types::Ping, PingRequest{Messaging::NetworkId::Unique()}}));
    ASSERT_TRUE(WaitUntil([&] { return member.Answers("sessionId") == 1 || member.ended; }));
    EXPECT_FALSE(member.ended);
    EXPECT_EQ(member.Answers("UpdateRoom"), 60);
    EXPECT_EQ(log.Count(": dropped, since"), 0);
    // The refusals are logged as any: the first eight, then at each power of two.
    EXPECT_EQ(log.Count(": refused "), 8 + 3);
}

}  // namespace
}  // namespace Vorn::Testing
