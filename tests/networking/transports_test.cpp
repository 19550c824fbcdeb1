/*
 * Runs the TCP, UDP and WebSocket transports over real loopback sockets. Some tests put a router
 * and a postbox at each end and step the world until messages arrive; others drive a bare
 * connection against a raw socket, which lets them write broken frames or stop reading. The
 * transports work in the background, so the tests wait on a condition, such as a received message,
 * a log line or HasEnded(), before they check a result. Several also count log lines, rented
 * messages or descriptors, to show that an end was orderly and gave everything back.
 */
#include <sys/resource.h>

#include "support/child_process.h"
#include "support/networking/postbox.h"
#include "support/process_usage.h"
#include "support/world_test.h"
#include "vorn/networking/transports/accepted_connections.h"
#include "vorn/networking/transports/connection_manager.h"
#include "vorn/networking/transports/connections.h"
#include "vorn/networking/transports/io/frame.h"
#include "vorn/networking/transports/io/socket.h"
#include "vorn/networking/transports/simple_connection.h"
#include "vorn/networking/transports/tcp_connection.h"
#include "vorn/networking/transports/udp_connection.h"

namespace Vorn::Testing {
namespace {

using namespace Networking;
using namespace std::string_literals;
using Messaging::NetworkScene;
using testing::ElementsAre;
using testing::HasSubstr;
using enum ConnectionType;

const std::string Local = "127.0.0.1";

/// A port that the system picked and nobody listens on. It stays bound, so it is not picked for another test, but a
/// transport can still take it.
class ReservedPort {
public:
    // Port 0 lets the system choose, and getsockname writes the choice back into endpoint for
    // Text(). Linux lets a second socket bind the same port when both set SO_REUSEADDR and neither
    // listens, hence the option and the absence of a listen() call, which also makes callers be
    // refused.
    ReservedPort() : holder(socket(AF_INET, SOCK_STREAM, 0), "socket") {
        const int on = 1;
        setsockopt(holder.Number(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        EXPECT_EQ(bind(holder.Number(), endpoint.Raw(), endpoint.size), 0);
        getsockname(holder.Number(), endpoint.Raw(), &endpoint.size);
    }

    std::string Text() const { return std::to_string(endpoint.Port()); }

private:
    Descriptor holder;
    IpEndpoint endpoint = IpEndpoint::Resolve(Local, "0");
};

/// Two UDP ports that were free a moment ago.
std::pair<std::string, std::string> FreeUdpPorts() {
    const auto any = IpEndpoint::Resolve(Local, "0");
    // Both sockets are open at once, so the two ports differ; they close on return, which frees
    // the ports for the test.
    const Socket a = Socket::Datagram(any, any), b = Socket::Datagram(any, any);
    return {std::to_string(a.LocalEndpoint().Port()), std::to_string(b.LocalEndpoint().Port())};
}

/// While it lasts, the process has no descriptor to spare: the soft limit is lowered to what is open, and the few
/// numbers still free below it are taken.
class DescriptorShortage {
public:
    DescriptorShortage() {
        getrlimit(RLIMIT_NOFILE, &saved);
        int highest = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            highest = std::max(highest, std::stoi(entry.path().filename()));
        }
        rlimit lowered = saved;
        // The limit is one above the highest number allowed. With 0 to 5 and 9 open it becomes 10,
        // dup() takes 6, 7 and 8, and the next call fails and ends the loop.
        lowered.rlim_cur = highest + 1;
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int taken; (taken = dup(STDERR_FILENO)) >= 0;) fillers.push_back(taken);
    }
    DescriptorShortage(const DescriptorShortage&) = delete;
    DescriptorShortage& operator=(const DescriptorShortage&) = delete;
    ~DescriptorShortage() {
        for (const int filler : fillers) close(filler);
        setrlimit(RLIMIT_NOFILE, &saved);
    }

private:
    rlimit saved{};
    std::vector<int> fillers;
};

class TransportsTest : public WorldTest {
protected:
    /// A router with a postbox, below an object that opens `definition` for it.
    Postbox& AddPeer(const ConnectionDefinition& definition) {
        SceneObject& holder = AddObject("holder", [&](SceneObject& object) {
            object.Add<SimpleConnection>().def = definition;
            SceneObject& peer = object.AddChild("peer");
            peer.Add<NetworkScene>();
            peer.Add<Postbox>();
        });
        Step();
        // The postbox shares its object with the router. Destroying that object leaves the
        // SimpleConnection above it in place, so a close that follows comes from the router's end.
        return *holder.FindInSubtree<Postbox>();
    }

    // Lengths grow by a quarter plus one, so they run 0, 1, 2, 3, 4, 6, 8, 11 and on, up to
    // longest at most. Neighbours differ in letter, so a lost, cut or swapped message shows. The
    // receiver must start with nothing received and is left empty for the next exchange. Both may
    // be the same postbox when the far side echoes.
    void ExpectWholeAndInOrder(const Postbox& from, Postbox& to, std::size_t longest) {
        std::vector<std::string> sent;
        for (std::size_t length = 0; length <= longest; length += 1 + length / 4) {
            from.context.Send(sent.emplace_back(length, static_cast<char>('a' + sent.size() % 26)));
        }
        ASSERT_TRUE(StepUntil([&] { return to.received.size() >= sent.size(); }));
        EXPECT_TRUE(std::exchange(to.received, {}) == sent);
    }

    static void Send(INetworkConnection& connection, std::string_view text) {
        connection.Send(MessagePool::Shared().Rent(AsBytes(text)));
    }

    // An empty message is a valid result and reads as "", so a timeout gets a text of its own.
    static std::string Await(INetworkConnection& connection) {
        MessageHandle message;
        return WaitUntil([&] { return static_cast<bool>(message = connection.Receive()); }) ? message->ToString()
                                                                                            : "(nothing)";
    }

    void Write(const Socket& socket, std::string_view bytes) {
        const iovec piece{const_cast<char*>(bytes.data()), bytes.size()};
        ASSERT_EQ(socket.Send({&piece, 1}, never), bytes.size());
    }

    ConnectionDefinition StartEchoServer() {
        echoServer.emplace(std::vector<std::string>{"/usr/bin/python3", VORN_ECHO_SERVER});
        return {.send_to_ip = Local, .send_to_port = echoServer->AwaitLine("port "), .type = websocket};
    }

    // Nothing interrupts this one, so a blocking socket call that takes it waits until it is done.
    Interrupter never;
    std::optional<ChildProcess> echoServer;
};

TEST_F(TransportsTest, DefinitionsNameTheirConnectionsAndBadOnesAreRefused) {
    // The fields are listen address and port, then send address and port: a client names where it
    // sends, a server where it listens, and UDP both, the target first.
    const auto name = [](ConnectionType type) { return ConnectionDefinition{"l", "1", "s", "2", type}.ToString(); };
    EXPECT_THAT((std::array{name(tcp_client), name(tcp_server), name(udp), name(websocket)}),
                ElementsAre("tcp://s:2", "tcps://l:1", "udp://s:2:l:1", "ws://s:2"));
    EXPECT_THROW(name(ConnectionType{4}), std::logic_error);
    EXPECT_THROW(Connections::Resolve({.type = ConnectionType{4}}), std::logic_error);
    // Port numbers end at 65535. The TCP client refuses this one while being made; the UDP and
    // WebSocket kinds below are made all the same, then log their bad port and end.
    EXPECT_THROW(Connections::Resolve({.send_to_ip = Local, .send_to_port = "65536"}), std::invalid_argument);
    EXPECT_THROW(TCPConnection(ConnectionDefinition{Local, "1", Local, "1", udp}), std::invalid_argument);

    const TCPServer taken(Local, "0");
    EXPECT_THROW(TCPServer{taken.Endpoint()}, std::system_error);

    for (const ConnectionType type : {udp, websocket}) {
        const auto connection = Connections::Resolve({Local, "0", Local, "port", type});
        ASSERT_TRUE(WaitUntil([&] { return connection->HasEnded(); }));
        EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("not a port number")));
    }
}

TEST_F(TransportsTest, ATcpClientWaitsForItsServerAndEitherMayLeaveQuietly) {
    for (const bool clientLeaves : {true, false}) {
        const ReservedPort port;
        Postbox& client = AddPeer({.send_to_ip = Local, .send_to_port = port.Text()});
        // Nothing listens yet, so this must be kept through the refused attempts and go out once
        // the server is there.
        client.context.Send("early");
        std::this_thread::sleep_for(50ms);  // Long enough to be refused.
        Postbox& server = AddPeer({.listen_on_ip = Local, .listen_on_port = port.Text(), .type = tcp_server});
        ASSERT_TRUE(StepUntil([&] { return !server.received.empty(); }));
        EXPECT_THAT(std::exchange(server.received, {}), ElementsAre("early"));
        ExpectWholeAndInOrder(client, server, 4 << 20);
        ExpectWholeAndInOrder(server, client, 100'000);

        const auto [leaver, stayer] = clientLeaves ? std::pair(&client, &server) : std::pair(&server, &client);
        // Destroyed right after the send, the leaver must still deliver this before it closes. The
        // stayer goes on sending into the closing connection, which must do no harm, until both
        // ends have logged their close.
        leaver->context.Send("last words");
        leaver->Object().DestroyNow();
        ASSERT_TRUE(StepUntil([&, stayer = stayer] {
            stayer->context.Send("anyone there?");
            return log.Count(port.Text() + " Closed.") == 2 && !stayer->received.empty();
        }));
        EXPECT_THAT(stayer->received, ElementsAre("last words"));
        EXPECT_EQ(log.Count(port.Text() + " Going Away"), 1);
    }
}

TEST_F(TransportsTest, ACallThatTheServerHasNotTakenYetEndsInOrderWhenItCloses) {
    std::optional<TCPServer> server(std::in_place, Local, "0");
    const Socket caller = Socket::Connect(server->Endpoint(), never);  // Nobody takes it from the listener's queue.
    // Linux resets the calls still queued when a listening socket closes, so the caller sees an
    // orderly end only if the server takes this one off the queue first.
    server.reset();
    Bytes buffer(8);
    EXPECT_TRUE(caller.Receive(buffer, never).empty()) << "the end of the stream, not a reset";
}

TEST_F(TransportsTest, AListenerOutOfDescriptorsSaysSoOnceAndAcceptsAgainWhenItCan) {
    TCPServer server(Local, "0");
    // Kept, since a connection that ended would give back its descriptors in the midst of the shortage.
    std::vector<std::shared_ptr<INetworkConnection>> connections;
    AcceptedConnections accepted([&connections](auto connection) { connections.push_back(std::move(connection)); });
    accepted.ListenTo(server);
    const auto acceptedCount = [&] {
        accepted.PassOnAll();
        return connections.size();
    };
    const Socket early = Socket::Connect(server.Endpoint(), never);
    ASSERT_TRUE(WaitUntil([&] { return acceptedCount() == 1; }));

    // A sanitizer needs a pipe to check the type of an error the first time, so it meets the listener's error now.
    try {
        const Descriptor failed(-1, "Nothing");
    } catch (const std::exception& failure) {
        EXPECT_THAT(failure.what(), HasSubstr("Nothing"));
    }
    const Descriptor late(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), "socket");
    {
        const DescriptorShortage shortage;
        // connect() needs no new descriptor: the kernel completes the call into the listener's
        // queue, and the server's accept then fails for want of one.
        ASSERT_EQ(connect(late.Number(), server.Endpoint().Raw(), server.Endpoint().size), 0);
        ASSERT_TRUE(WaitUntil([&] { return log.Count("cannot accept more peers for now: ") == 1; }));
        std::this_thread::sleep_for(350ms);  // Three more tries, which fail as the first did.
        EXPECT_EQ(acceptedCount(), 1U);
    }
    EXPECT_TRUE(WaitUntil([&] { return acceptedCount() == 2; }));
    EXPECT_EQ(log.Count("cannot accept more peers"), 1);
}

TEST_F(TransportsTest, ABrokenTcpStreamEndsOnlyItsConnection) {
    // A frame starts with its length as a little-endian 32-bit number. -1, 0x04000001 and
    // 0x7FFFFFFF are refused with one error each. 0x04000000, which is 64 MiB, is still allowed,
    // so that frame and the half header "\7\0" are merely cut short by the close and log nothing.
    const struct {
        std::string ending;
        std::size_t errors;
    } cases[] = {
        {"\xFF\xFF\xFF\xFF"s, 1}, {"\1\0\0\4"s, 1}, {"\xFF\xFF\xFF\x7F"s, 1}, {"\0\0\0\4half"s, 0}, {"\7\0"s, 0}};
    const Socket listener = Socket::Listen(IpEndpoint::Resolve(Local, "0"), 1);
    for (const auto& [ending, errors] : cases) {
        TCPConnection connection(listener.LocalEndpoint());
        {
            const Socket peer = listener.Accept(never);
            // An empty message, then "hi", a byte at a time, so that headers arrive in pieces.
            // peer closes at the end of this scope, which ends the stream.
            for (const char byte : "\0\0\0\0\2\0\0\0hi"s) Write(peer, {&byte, 1});
            Write(peer, ending);
        }
        ASSERT_TRUE(WaitUntil([&] { return connection.HasEnded(); }));
        // What arrived whole before the break can still be taken after the connection has ended.
        EXPECT_EQ(Await(connection), "");
        EXPECT_EQ(Await(connection), "hi");
        EXPECT_FALSE(connection.Receive());
        EXPECT_EQ(log.TakeErrors().size(), errors);

        // A pool of the test's own shows that an ended connection gives back at once what it is
        // told to send.
        MessagePool pool;
        connection.Send(pool.Rent(1));
        EXPECT_EQ(pool.RentedCount(), 0U);
    }
}

TEST_F(TransportsTest, DisposingFreesASenderStuckInMidFrame) {
    const Socket listener = Socket::Listen(IpEndpoint::Resolve(Local, "0"), 1);
    TCPConnection connection(listener.LocalEndpoint());
    std::atomic<bool> closed = false;
    connection.SetOnConnectionClosed([&closed] { closed = true; });
    MessagePool pool;
    const MessageHandle megabyte = pool.Rent(Bytes(1 << 20));
    connection.Send(pool.Rent(AsBytes("hi")));
    // The 64 sends share one buffer. Nobody reads, and 64 MiB is more than the sockets hold, so
    // the sender gets stuck inside a frame.
    for (int i = 0; i < 64; ++i) connection.Send(megabyte);

    const Socket peer = listener.Accept(never);
    std::array<std::uint8_t, 10> start{};
    for (ByteSpan rest = start; !rest.empty();) rest = rest.subspan(peer.Receive(rest, never).size());
    // Length 2, the bytes of "hi", then 0x00100000, the length of the first megabyte.
    EXPECT_EQ(ToHex(start), "02000000686900001000");

    connection.Dispose();
    ASSERT_TRUE(WaitUntil([&] { return closed.load(); }));
    // Only the test's own handle on megabyte is left; the queued ones are released by the time the
    // close is reported.
    EXPECT_EQ(pool.RentedCount(), 1U);
}

TEST_F(TransportsTest, AConnectionManagerGivesItsRouterOnePeerAFrame) {
    SceneObject& hub = AddObject("holder").AddChild("hub", [](SceneObject& object) {
        object.Add<NetworkScene>();
        object.Add<Postbox>();
        object.Add<ConnectionManager>().connections = {{.type = udp}, {Local, "0", "", "", tcp_server}};
    });
    Step();
    // Of the two definitions only the server counts as public, and its address carries the port
    // the system chose in place of 0.
    const auto uris = hub.Require<ConnectionManager>().PublicUris();
    ASSERT_EQ(uris.size(), 1U);

    // Three peers call at once, and the hub lets them in one a frame, as it speaks in three frames.
    std::vector<Postbox*> peers;
    AddObject("peers", [&](SceneObject& holder) {
        for (int i = 0; i < 3; ++i) {
            SceneObject& peer = holder.AddChild("peer");
            peer.Add<NetworkScene>();
            peers.push_back(&peer.Add<Postbox>());
            peer.Add<ConnectionManager>().Connect(uris.front());
        }
    });
    // Both ends of three connections. No frame is stepped in this wait, so all three are in line
    // before the first one.
    ASSERT_TRUE(WaitUntil([&] { return log.Count(" Created.") == 6; }));
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        hub.Require<Postbox>().context.Send("frame");
    }
    ASSERT_TRUE(StepUntil([&] {
        // Messages on a connection keep their order, so a peer that has "end" already has every
        // "frame" it will get. It is repeated for peers let in late.
        hub.Require<Postbox>().context.Send("end");
        return std::ranges::all_of(peers, [](auto* peer) { return std::ranges::count(peer->received, "end") > 0; });
    }));
    std::size_t heard = 0;
    for (const Postbox* peer : peers) heard += std::ranges::count(peer->received, "frame");
    const std::size_t mostHeard = 3 + 2 + 1;  // The first peer in for all three frames, the next for two, the last one.
    // Let in all at once, the three would hear 3 * 3 = 9.
    EXPECT_LE(heard, mostHeard);

    // Gone, the hub gives its port back.
    hub.DestroyNow();
    EXPECT_NO_THROW(TCPServer(Local, uris.front().listen_on_port));
}

TEST_F(TransportsTest, ASimpleConnectionWithNoRouterStaysOpenWhileItLives) {
    const ReservedPort port;
    Postbox& server = AddPeer({.listen_on_ip = Local, .listen_on_port = port.Text(), .type = tcp_server});
    SceneObject& lone = AddObject("lone", [&](SceneObject& object) {
        object.Add<SimpleConnection>().def = {.send_to_ip = Local, .send_to_port = port.Text()};
    });
    Step(3);
    auto message = Messaging::ReferenceCountedSceneGraphMessage::Rent("still here");
    message.SetObjectId(server.context.networkObject->Id());
    message.SetComponentId(server.context.componentId);
    lone.Require<SimpleConnection>().Connection()->Send(message.Buffer());
    ASSERT_TRUE(StepUntil([&] { return !server.received.empty(); }));
    EXPECT_THAT(server.received, ElementsAre("still here"));

    lone.DestroyNow();
    ASSERT_TRUE(WaitUntil([&] { return log.Count(port.Text() + " Closed.") == 2; }));
}

TEST_F(TransportsTest, UdpCarriesMessagesAndOutlastsAnAbsentPeer) {
    const auto [portA, portB] = FreeUdpPorts();
    Postbox& a = AddPeer({Local, portA, Local, portB, udp});
    // Nobody has the port, so the system answers with refusals, which a connected UDP socket
    // reports on later calls; they must not end the connection.
    for (int i = 0; i < 20; ++i) a.context.Send("nobody there");
    std::this_thread::sleep_for(50ms);  // Long enough to be refused.
    Postbox& b = AddPeer({Local, portB, Local, portA, udp});
    ASSERT_TRUE(StepUntil([&] {
        a.context.Send("hello");
        return !b.received.empty();
    }));
    // From b to a, since more of the repeated "hello" may still be on the way to b.
    ExpectWholeAndInOrder(b, a, 5000);

    a.Object().DestroyNow();
    ASSERT_TRUE(WaitUntil([&] { return log.Count(" Send Shutdown.") + log.Count(" Receive Shutdown.") == 2; }));
}

TEST_F(TransportsTest, ABadDatagramCostsOnlyItself) {
    const auto [port, peerPort] = FreeUdpPorts();
    const Socket peer = Socket::Datagram(IpEndpoint::Resolve(Local, peerPort), IpEndpoint::Resolve(Local, port));
    UDPConnection connection({Local, port, Local, peerPort, udp});
    // A datagram holds a 4-byte length and the payload. The transport itself refuses 65532 as over
    // its limit. 65531 passes that check but makes 65535 bytes, above the 65507 that UDP over IPv4
    // can carry, so the system refuses it. The empty message puts nothing on the wire and logs
    // nothing, so the first datagram the peer gets is the last one sent.
    for (const std::size_t length : {0, 65532, 65531, 2}) Send(connection, std::string(length, 'x'));
    Bytes buffer(100);
    EXPECT_EQ(AsText(peer.Receive(buffer, never)), "\2\0\0\0xx"s);
    EXPECT_THAT(log.TakeErrors(), ElementsAre("Message size 65532 exceeds the maximum payload size of 65531 bytes",
                                              HasSubstr("too long")));

    // Only the last length matches its two bytes; 3 promises more and 1 fewer. Four are dropped,
    // but three errors are logged.
    for (const auto& datagram : {""s, "\1\0\0"s, "\3\0\0\0ab"s, "\1\0\0\0ab"s, "\2\0\0\0ab"s}) Write(peer, datagram);
    EXPECT_EQ(Await(connection), "ab");
    EXPECT_THAT(log.TakeErrors(),
                testing::AllOf(testing::SizeIs(3), testing::Each(IncompleteMessageException().what())));
}

TEST_F(TransportsTest, AWebSocketTalksToAForeignServerAndClosesInOrder) {
    Postbox& peer = AddPeer(StartEchoServer());
    ExpectWholeAndInOrder(peer, peer, 1 << 20);
    EXPECT_EQ(log.Count("Unexpected message fragmentation"), 0);

    peer.context.Send("last words");
    peer.Object().DestroyNow();
    // 1000 is WebSocket's code for a normal closure. The message sent just before the object was
    // destroyed must still reach the server.
    EXPECT_EQ(echoServer->AwaitLine("closed with "), "1000 OK");
    EXPECT_THAT(echoServer->Output(), HasSubstr("last words"));
}

TEST_F(TransportsTest, AWebSocketReadsAnyFragmentsAndSendsOnOnceReceivingHasEnded) {
    const ConnectionDefinition server = StartEchoServer();
    // TakeErrors() empties the log, so errors that come one by one are gathered across polls.
    const auto awaitErrors = [&](std::size_t count) {
        std::vector<std::string> errors;
        EXPECT_TRUE(WaitUntil([&] {
            std::ranges::move(log.TakeErrors(), std::back_inserter(errors));
            return errors.size() >= count;
        }));
        return errors;
    };

    // The server's last deed, and how the message sent after it fares: heard, or refused with one line.
    const std::array endings{
        std::pair{"close", "cannot send, the server closed the connection (1000 )"},
        std::pair{"huge", ""},
        std::pair{"die", "cannot send, the connection has failed"},
    };
    for (const auto& [ending, refusal] : endings) {
        // The echo comes back whole however the server fragments it, up to the server's last deed.
        const auto connection = Connections::Resolve(server);
        for (const char* text : {"", "split", "double", ending}) Send(*connection, text);
        // The server answers "double" with two messages, and the ending itself yields none.
        for (const char* text : {"", "split", "double", "double"}) EXPECT_EQ(Await(*connection), text);
        if (ending == "close"s) {
            EXPECT_EQ(echoServer->AwaitLine("closed with "), "1000 ");
        } else {
            EXPECT_THAT(awaitErrors(1), ElementsAre(HasSubstr(ending == "huge"s ? "no message may hold" : "ws://")));
        }

        // What is sent after is heard, or refused with one line; either way nothing more is received.
        Send(*connection, ending + " and more"s);
        if (*refusal == '\0') {
            // A message over the limit ends only receiving; the server still hears what is sent.
            echoServer->AwaitLine("huge and more");
            EXPECT_FALSE(connection->HasEnded());
        } else {
            EXPECT_THAT(awaitErrors(1), ElementsAre(HasSubstr(refusal)));
            ASSERT_TRUE(WaitUntil([&] { return connection->HasEnded(); }));
        }
        EXPECT_FALSE(connection->Receive());

        // Disposed, it ends, and takes nothing more to send.
        connection->Dispose();
        ASSERT_TRUE(WaitUntil([&] { return connection->HasEnded(); }));
        // An ended connection logs a refusal, but a disposed one throws.
        EXPECT_THROW(Send(*connection, "late"), std::logic_error);
        if (*refusal == '\0') echoServer->AwaitLine("closed with 1000 OK");  // Only receiving had ended.
    }
    EXPECT_GE(log.Count("Unexpected message fragmentation across WebSocket frames."), 3);
}

TEST_F(TransportsTest, ATransportReadsNoFasterThanItsUserTakesSoAFloodMeetsTheStreamsFlowControl) {
    const auto listener = Socket::Listen(IpEndpoint::Resolve(Local, "0"), 1);
    TCPConnection connection(listener.LocalEndpoint());
    const Socket flooder = listener.Accept(never);

    // Numbered messages, far more than the transport and both kernels' buffers together hold.
    constexpr std::size_t Length = 16 << 10, Count = 8192;
    std::atomic<std::size_t> written = 0;
    Interrupter stop;
    std::jthread writer([&] {
        Bytes frame(sizeof(FrameHeader) + Length);
        Packing::GetBytes(static_cast<std::int32_t>(Length), frame, 0);
        try {
            for (std::uint32_t number = 0; number < Count; ++number) {
                WriteNumber<std::uint32_t>(frame, sizeof(FrameHeader), number);
                for (std::span<const std::uint8_t> rest(frame); !rest.empty();) {
                    const iovec piece{const_cast<std::uint8_t*>(rest.data()), rest.size()};
                    const std::size_t count = flooder.Send({&piece, 1}, stop);
                    rest = rest.subspan(count);
                    written += count;
                }
            }
        } catch (const Interrupted&) {
        }
    });

    // While nobody takes them, the writer soon has to wait.
    for (std::size_t seen = 0; WaitUntil([&] { return written != seen; }, 500ms);) seen = written;
    // 16 KiB times 8192 is 128 MiB, so the writer must have stalled before 64 MiB. The loop above
    // ends once written has stood still for half a second.
    EXPECT_LT(written, Length * Count / 2);

    // Taken, every message is there, in order, and the rest follows.
    std::uint32_t expected = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (MessageHandle message; expected < Count && (message = connection.Receive()); ++expected) {
                // A wrong message ends the wait at once, and expected then names the first one
                // that is wrong.
                if (message->length != Length || ReadNumber<std::uint32_t>(message->Data(), 0) != expected) return true;
            }
            return expected == Count;
        },
        30s));
    EXPECT_EQ(expected, Count);
    // Lets a writer still stuck in Send() leave through Interrupted, since the jthread's
    // destructor waits for it.
    stop.Interrupt();
}

TEST_F(TransportsTest, ConnectionsMadeAndDroppedLeaveNothingBehind) {
    const ConnectionDefinition echo = StartEchoServer();
    const ReservedPort refused;
    std::thread([] {}).join();  // A sanitizer starts a thread of its own with the first one.
    const ProcessUsage before = ProcessUsage::Of();
    const std::size_t rentedBefore = MessagePool::Shared().RentedCount();

    for (int round = 0; round < 40; ++round) {
        TCPServer server(Local, "0");
        server.SetOnConnection([](const auto& accepted) { Send(*accepted, "welcome"); });
        const std::array connections{
            Connections::Resolve({.send_to_ip = Local, .send_to_port = std::to_string(server.Endpoint().Port())}),
            Connections::Resolve({.send_to_ip = Local, .send_to_port = refused.Text()}),
            Connections::Resolve({Local, "0", "", "", tcp_server}),
            Connections::Resolve({Local, "0", Local, refused.Text(), udp}),
            Connections::Resolve(echo),
        };
        // None of these is disposed of by hand; leaving the scope must be enough to end them.
        for (const auto& connection : connections) Send(*connection, "");
        std::this_thread::sleep_for(std::chrono::microseconds(50 * round));  // So that the end finds each stage.
    }

    EXPECT_TRUE(WaitUntil([&] {
        const ProcessUsage now = ProcessUsage::Of();
        return now.threads <= before.threads && now.descriptors <= before.descriptors;
    }));
    EXPECT_LE(MessagePool::Shared().RentedCount(), rentedBefore);
    // TCP resets a connection that is closed with data unread, so that error may appear; no other
    // may.
    EXPECT_THAT(log.TakeErrors(), testing::Each(HasSubstr("reset by peer")));
}

TEST_F(TransportsTest, AnEndedConnectionHoldsNoDescriptorWhileItsRouterKeepsIt) {
    const auto listener = Socket::Listen(IpEndpoint::Resolve(Local, "0"), 1);
    const Interrupter never;
    const int before = ProcessUsage::Of().descriptors;
    const TCPConnection connection(listener.LocalEndpoint());
    // The accepted socket is a temporary and closes at the end of this statement, which ends the
    // connection from the far side.
    listener.Accept(never);
    ASSERT_TRUE(WaitUntil([&] { return connection.HasEnded(); }));
    // The connection object still lives, but its descriptors must already be closed when
    // HasEnded() turns true.
    EXPECT_EQ(ProcessUsage::Of().descriptors, before);
}

}  // namespace
}  // namespace Vorn::Testing
