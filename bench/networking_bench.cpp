// Each benchmark stands beside its yardstick: the least that the same job could cost.

#include <thread>

#include <netinet/in.h>
#include <netinet/tcp.h>

#include "allocation_meter.h"
#include "support/log_capture.h"
#include "vorn/engine/core/system/descriptor.h"
#include "vorn/networking/messages/message_pool.h"
#include "vorn/networking/networking.h"
#include "vorn/networking/transports/tcp_connection.h"
#include "vorn/networking/transports/tcp_server.h"

namespace Vorn::Bench {
namespace {

using namespace Messaging;
using namespace Networking;

constexpr std::size_t PoseMessage = 94;
constexpr int Batch = 1000;

class Receiver final : public Component, public INetworkObject, public INetworkComponent {
public:
    NetworkId id;

    NetworkId Id() const override { return id; }
    void ProcessMessage(const ReferenceCountedSceneGraphMessage&) override {}
};

/// Holds the last message that it was given, and yields it as often as it is told to.
struct Repeater final : INetworkConnection {
    MessageHandle Receive() override { return left-- > 0 ? last : MessageHandle(); }
    void Send(MessageHandle message) override { last = std::move(message); }
    void Dispose() override {}

    MessageHandle last;
    int left = 0;
};

struct Peer {
    Peer(std::int64_t objects, int connections) {
        for (int i = 0; i < connections; ++i) router.AddConnection(repeater = std::make_shared<Repeater>());
        for (std::uint32_t i = 1; i <= objects; ++i) {
            Receiver& receiver = router.Object().AddChild("object").Add<Receiver>();
            receiver.id = NetworkId(i);
            context = NetworkScene::Register(receiver);
            identities.push_back(&receiver);
        }
        for (int i = 0; i < 2; ++i) context.Send(ReferenceCountedSceneGraphMessage::Rent(PoseMessage - 10));
    }

    World world;
    NetworkScene& router = world.ActiveScene().AddObject("peer").Add<NetworkScene>();
    std::shared_ptr<Repeater> repeater;
    std::vector<INetworkObject*> identities;
    NetworkContext context;
};

void SendToEightConnections(benchmark::State& state) {
    const Peer peer(1, 8);
    const AllocationMeter meter(state);
    for (auto _ : state) peer.context.Send(ReferenceCountedSceneGraphMessage::Rent(PoseMessage - 10));
}
BENCHMARK(SendToEightConnections);

void SendYardstickEightCopies(benchmark::State& state) {
    std::array<Bytes, 8> queues;
    const AllocationMeter meter(state);
    for (auto _ : state) {
        for (Bytes& queue : queues) benchmark::DoNotOptimize(queue = Bytes(PoseMessage));
    }
}
BENCHMARK(SendYardstickEightCopies);

void Dispatch(benchmark::State& state) {
    Peer peer(state.range(0), 1);
    while (state.KeepRunningBatch(Batch)) {
        peer.repeater->left = Batch;
        peer.world.Step();
    }
}
BENCHMARK(Dispatch)->Arg(10)->Arg(100)->Arg(1000);

void DispatchYardstickVirtualCalls(benchmark::State& state) {
    Peer peer(state.range(0), 1);
    for (auto _ : state) {
        for (INetworkObject* identity : peer.identities) {
            benchmark::DoNotOptimize(identity);
            benchmark::DoNotOptimize(identity->Id());
        }
    }
}
BENCHMARK(DispatchYardstickVirtualCalls)->Arg(10)->Arg(100)->Arg(1000);

MessageHandle Await(INetworkConnection& connection) {
    for (;; std::this_thread::yield()) {
        if (MessageHandle message = connection.Receive()) return message;
    }
}

struct ConnectionPair {
    ConnectionPair() {
        std::atomic<bool> accepted = false;
        server.SetOnConnection([&](auto connection) {
            far = std::move(connection);
            accepted = true;
        });
        while (!accepted) std::this_thread::yield();
    }

    Testing::LogCapture quiet;
    TCPServer server{"127.0.0.1", "0"};
    TCPConnection near{server.Endpoint()};
    std::shared_ptr<INetworkConnection> far;
};

/// Two blocking sockets, the far one served by `serve` on a thread until the near one closes.
struct SocketPair {
    explicit SocketPair(void (*serve)(int far)) {
        IpEndpoint address = IpEndpoint::Resolve("127.0.0.1", "0");
        const Descriptor listener = Open();
        if (bind(listener.Number(), address.Raw(), address.size) || listen(listener.Number(), 1) ||
            getsockname(listener.Number(), address.Raw(), &address.size) ||
            connect(near.Number(), address.Raw(), address.size)) {
            throw std::system_error(errno, std::generic_category());
        }
        Descriptor far(accept(listener.Number(), nullptr, nullptr), "accept");
        thread = std::jthread([serve, far = std::move(far)] { serve(far.Number()); });
    }

    static Descriptor Open() {
        Descriptor opened(socket(AF_INET, SOCK_STREAM, 0), "socket");
        const int on = 1;
        setsockopt(opened.Number(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return opened;
    }

    std::jthread thread;
    Descriptor near = Open();
    std::array<char, 4 + PoseMessage> frame{};
};

void TcpStream(benchmark::State& state) {
    ConnectionPair pair;
    while (state.KeepRunningBatch(Batch)) {
        for (int i = 0; i < Batch; ++i) pair.near.Send(MessagePool::Shared().Rent(PoseMessage));
        for (int i = 0; i < Batch; ++i) Await(*pair.far);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TcpStream)->UseRealTime();

void TcpStreamYardstickOneSendEach(benchmark::State& state) {
    SocketPair pair([](int far) {
        for (Bytes buffer(64 << 10); recv(far, buffer.data(), buffer.size(), 0) > 0;) {
        }
    });
    for (auto _ : state) send(pair.near.Number(), pair.frame.data(), pair.frame.size(), 0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TcpStreamYardstickOneSendEach)->UseRealTime();

void TcpRoundTrip(benchmark::State& state) {
    ConnectionPair pair;
    for (auto _ : state) {
        pair.near.Send(MessagePool::Shared().Rent(PoseMessage));
        pair.far->Send(Await(*pair.far));
        Await(pair.near);
    }
}
BENCHMARK(TcpRoundTrip)->UseRealTime();

void TcpRoundTripYardstickBlockingSockets(benchmark::State& state) {
    SocketPair pair([](int far) {
        for (char frame[4 + PoseMessage]; recv(far, frame, sizeof frame, MSG_WAITALL) > 0;) {
            send(far, frame, sizeof frame, 0);
        }
    });
    for (auto _ : state) {
        send(pair.near.Number(), pair.frame.data(), pair.frame.size(), 0);
        recv(pair.near.Number(), pair.frame.data(), pair.frame.size(), MSG_WAITALL);
    }
}
BENCHMARK(TcpRoundTripYardstickBlockingSockets)->UseRealTime();

}  // namespace
}  // namespace Vorn::Bench
