// What the members of a room see of one another through a vorn-server, while one of them lags or floods: each member
// sends an avatar's traffic (a 98-byte pose and a 27-byte hand message, 72 times a second) on a bare socket, and
// every message carries when it was sent. Prints, for each case, the latency that the others see (p50, p99, longest),
// the messages that they lost, what became of the laggard, and the server's peak memory.
//
//     room_latency [--server PATH] [--seconds N] [--case NAME]...
//
// All traffic stays on loopback. A slow link is a reader with a small receive buffer that reads at a set pace.

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <fmt/core.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/child_process.h"
#include "support/rooms/raw_peer.h"
#include "vorn/engine/core/data/guid.h"

namespace Vorn {
namespace {

using Clock = std::chrono::steady_clock;
using namespace Rooms::Messages;
using namespace std::chrono_literals;

constexpr double Hz = 72;
constexpr std::size_t PoseFrame = 98, HandFrame = 27, FloodFrame = 1024;
constexpr std::size_t HeaderSize = 14;  // Length, object id and component id.
constexpr Messaging::ComponentId Component = 7;
constexpr std::uint8_t Flooder = 255;

/// What a member does besides sending its avatar's traffic.
enum class Kind {
    Honest,   ///< Reads all it is sent, at once.
    Slow,     ///< Reads at most `Case::slowBytesPerSecond`, from a small receive buffer.
    Stalled,  ///< Reads for a while, then nothing more, though it goes on sending.
    Frozen,   ///< Reads and sends for a while, then nothing at all, as a stopped process.
    Deaf,     ///< Never reads.
    Flood,    ///< Sends messages of 1 KiB as fast as the server takes them, instead of an avatar's, and reads all.
};

struct Case {
    const char* name;
    int members;
    Kind laggard = Kind::Honest;
    double slowBytesPerSecond = 32'000;  // 256 kbit/s
    bool flood = false;
    bool deafToo = false;  ///< A member who never reads as well as the flooder.
};

const Case Cases[] = {
    {"clean 16", 16},
    {"16, one at 256 kbit/s", 16, Kind::Slow},
    {"16, one stalled", 16, Kind::Stalled},
    {"16, one frozen", 16, Kind::Frozen},
    {"clean 4", 4},
    {"4, one at 256 kbit/s", 4, Kind::Slow},
    {"4, one stalled", 4, Kind::Stalled},
    {"clean 32", 32},
    {"32, one at 1 Mbit/s", 32, Kind::Slow, 125'000},
    {"32, one stalled", 32, Kind::Stalled},
    {"16 and a flooder", 16, Kind::Honest, 0, true},
    {"16, a flooder and a deaf", 16, Kind::Honest, 0, true, true},
};

/// The stamp that each message carries: when, from whom, and which of the sender's ticks.
struct Stamp {
    std::int64_t sent;
    std::uint8_t sender;
    std::uint32_t tick;
};
constexpr std::size_t StampSize = 13;

std::string Message(std::size_t frameSize, const Stamp& stamp) {
    std::string payload(frameSize - HeaderSize, 'x');
    std::memcpy(payload.data(), &stamp.sent, 8);
    payload[8] = static_cast<char>(stamp.sender);
    std::memcpy(payload.data() + 9, &stamp.tick, 4);
    return Testing::Frame({stamp.sender + 1U, 1}, Component, payload);
}

class Member {
public:
    Member(std::uint16_t port, std::uint8_t index, Kind kind, const Case& setting, const std::string& room)
        : index(index), kind(kind), setting(setting) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        if (kind == Kind::Slow) {
            const int buffer = 4096;
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        }
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in server{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        if (connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0)
            throw std::runtime_error("connect");
        fcntl(fd, F_SETFL, O_NONBLOCK);
        outbox =
            Testing::Frame({Types::Join, JoinRequest{.uuid = room, .peer = {Guid::New().ToString(), {index + 1U, 1}}}});
    }
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;
    ~Member() { close(fd); }

    std::uint16_t LocalPort() const {
        sockaddr_in local{};
        socklen_t size = sizeof local;
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
        return ntohs(local.sin_port);
    }

    void Run(Clock::time_point start, Clock::time_point end, Clock::time_point laggingFrom) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / Hz));
        auto next = start;
        std::uint32_t tick = 0;
        std::string unread;
        std::array<char, 64 << 10> buffer{};
        double readBytes = 0;
        while (!dropped) {
            const auto now = Clock::now();
            if (now >= end) return;
            const bool lagging = now >= laggingFrom;
            const bool frozen = kind == Kind::Frozen && lagging;
            const bool reads = kind != Kind::Deaf && !frozen && !(kind == Kind::Stalled && lagging);
            if (kind == Kind::Flood) {
                while (outbox.size() < (256 << 10))
                    outbox += Message(FloodFrame, {now.time_since_epoch().count(), Flooder, 0});
            } else if (now >= next && !frozen) {
                const Stamp stamp{now.time_since_epoch().count(), index, tick++};
                outbox += Message(PoseFrame, stamp) + Message(HandFrame, stamp);
                next += period;
            }
            if (!outbox.empty() && !frozen) {
                const ssize_t count = send(fd, outbox.data(), outbox.size(), MSG_NOSIGNAL);
                if (count > 0) outbox.erase(0, static_cast<std::size_t>(count));
                if (count < 0 && errno != EAGAIN) {
                    dropped = true;
                    droppedAt = Clock::now();
                }
            }
            std::size_t most = buffer.size();
            if (kind == Kind::Slow) {
                const double allowed = setting.slowBytesPerSecond * std::chrono::duration<double>(now - start).count();
                most = static_cast<std::size_t>(std::clamp(allowed - readBytes, 0.0, 4096.0));
            }
            pollfd waiting{.fd = fd,
                           .events = static_cast<short>((reads && most > 0 ? POLLIN : 0) |
                                                        (outbox.empty() || frozen ? 0 : POLLOUT))};
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
            poll(&waiting, 1, static_cast<int>(std::clamp<std::int64_t>(wait, 0, most > 0 || !reads ? 5 : 1)));
            if (!reads || most == 0 || !(waiting.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t count = recv(fd, buffer.data(), most, 0);
            if (count == 0 || (count < 0 && errno != EAGAIN)) {
                dropped = true;
                droppedAt = Clock::now();
                return;
            }
            if (count < 0) continue;
            readBytes += static_cast<double>(count);
            unread.append(buffer.data(), static_cast<std::size_t>(count));
            Parse(unread, start);
        }
    }

    const std::uint8_t index;
    const Kind kind;
    const Case& setting;
    std::vector<float> latencies;  ///< In ms, of the others' avatar messages.
    std::uint64_t lost = 0;
    bool dropped = false;
    Clock::time_point droppedAt;
    std::array<std::int64_t, 256> lastTick{};

private:
    void Parse(std::string& unread, Clock::time_point start) {
        const auto now = Clock::now();
        std::size_t at = 0;
        for (std::uint32_t length = 0;
             unread.size() - at >= 4 &&
             unread.size() - at - 4 >= (length = ReadNumber<std::uint32_t>(AsBytes(unread), at));
             at += 4 + length) {
            if (length < 10 + StampSize || ReadNumber<Messaging::ComponentId>(AsBytes(unread), at + 12) != Component)
                continue;
            Stamp stamp{};
            std::memcpy(&stamp.sent, unread.data() + at + HeaderSize, 8);
            stamp.sender = static_cast<std::uint8_t>(unread[at + HeaderSize + 8]);
            std::memcpy(&stamp.tick, unread.data() + at + HeaderSize + 9, 4);
            if (stamp.sender == Flooder) continue;
            const bool pose = length + 4 == PoseFrame;
            // Each tick brings a pose and then a hand message: a tick skipped is a message lost.
            if (pose) {
                if (lastTick[stamp.sender] > 0) lost += static_cast<std::int64_t>(stamp.tick) - lastTick[stamp.sender];
                lastTick[stamp.sender] = stamp.tick + 1;
            }
            if (Clock::time_point(Clock::duration(stamp.sent)) < start + 1s) continue;  // Past the joins.
            latencies.push_back(static_cast<float>((now.time_since_epoch().count() - stamp.sent) / 1e6));
        }
        unread.erase(0, at);
    }

    int fd = -1;
    std::string outbox;
};

double PeakMiB(pid_t server) {
    std::ifstream status(fmt::format("/proc/{}/status", server));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

void Run(const std::string& program, const Case& setting, std::chrono::seconds length) {
    Testing::ChildProcess server({program, "--tcp", "127.0.0.1:0"});
    const auto port = static_cast<std::uint16_t>(std::stoi(server.AwaitLine("Listening on tcp://127.0.0.1:")));
    const std::string room = Guid::New().ToString();
    std::list<Member> members;
    for (int i = 0; i < setting.members; ++i) {
        members.emplace_back(port, static_cast<std::uint8_t>(i),
                             i == setting.members - 1 ? setting.laggard : Kind::Honest, setting, room);
    }
    if (setting.flood) members.emplace_back(port, Flooder - 1, Kind::Flood, setting, room);
    if (setting.deafToo) members.emplace_back(port, Flooder - 2, Kind::Deaf, setting, room);

    const auto start = Clock::now(), end = start + length, laggingFrom = start + 2s;
    std::vector<std::jthread> threads;
    for (Member& member : members) threads.emplace_back([&, one = &member] { one->Run(start, end, laggingFrom); });
    threads.clear();

    std::vector<float> latencies;
    std::uint64_t lost = 0;
    std::string laggard = "-";
    for (const Member& member : members) {
        if (member.kind == Kind::Honest) {
            latencies.insert(latencies.end(), member.latencies.begin(), member.latencies.end());
            lost += member.lost;
        } else if (member.kind != Kind::Flood) {
            // One that reads nothing cannot tell that it was dropped; the server's line can.
            const bool named =
                Testing::CountOf(server.Output(), fmt::format(":{}: dropped, since", member.LocalPort())) > 0;
            laggard = member.dropped ? fmt::format("dropped at {:.1f} s",
                                                   std::chrono::duration<double>(member.droppedAt - start).count())
                      : named        ? "dropped"
                                     : "stayed";
        }
    }
    std::ranges::sort(latencies);
    const auto at = [&](double share) {
        return latencies.empty()
                   ? NAN
                   : latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(share * latencies.size()))];
    };
    const std::string output = server.Output();
    fmt::print("{:28}{:>9.2f}{:>9.2f}{:>10.1f}{:>8}  {:22}{:>7}{:>9.1f}\n", setting.name, at(0.5), at(0.99),
               latencies.empty() ? NAN : latencies.back(), lost, laggard, Testing::CountOf(output, ": dropped, since"),
               PeakMiB(server.Id()));
    std::fflush(stdout);
}

}  // namespace
}  // namespace Vorn

int main(int argc, char** argv) {
    CLI::App app{"The latency that a room's members see through a vorn-server while one of them lags or floods."};
    std::string server = VORN_SERVER_PROGRAM;
    int seconds = 20;
    std::vector<std::string> only;
    app.add_option("--server", server, "The vorn-server to measure");
    app.add_option("--seconds", seconds, "How long each case runs");
    app.add_option("--case", only, "Only the cases whose names contain this");
    CLI11_PARSE(app, argc, argv);

    fmt::print("{:28}{:>9}{:>9}{:>10}{:>8}  {:22}{:>7}{:>9}\n", "others' latency in ms", "p50", "p99", "longest",
               "lost", "laggard", "drops", "peak MiB");
    for (const Vorn::Case& setting : Vorn::Cases) {
        const std::string name = setting.name;
        if (!only.empty() &&
            std::ranges::none_of(only, [&](const std::string& part) { return name.find(part) != std::string::npos; }))
            continue;
        Vorn::Run(server, setting, std::chrono::seconds(seconds));
    }
}
