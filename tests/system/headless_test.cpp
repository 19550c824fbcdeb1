#include <regex>

#include <unistd.h>

#include "apps/vorn/scenes/scenes.h"
#include "support/graphics/virtual_display.h"
#include "system/system_test.h"
#include "vorn/engine/graphics/resources/png.h"

namespace Vorn::Testing {
namespace {

using testing::HasSubstr;

struct Record {
    std::string event;
};
BOOST_DESCRIBE_STRUCT(Record, (), (event))

TEST_F(SystemTest, ThreeHeadlessPeersTalkAndOneCollectsEveryonesLogs) {
    const std::string room = Guid::New().ToString();
    const std::array peers{
        &Launch("first", {"--headless", "--room", room, "--collect-logs"}),
        &Launch("second", {"--headless", "--room", room, "--server", "ws://127.0.0.1:" + webSocketPort}),
        &Launch("third", {"--headless", "--room", room}),
    };
    const auto logFile = [this] {
        std::error_code notYet;
        for (const auto& file : std::filesystem::directory_iterator(dataDirectory / "first", notYet)) {
            if (file.path().filename().string().starts_with("Application_log_")) return ReadFile(file);
        }
        return std::string();
    };
    // Each calls the other two, and the first collects the records of all six calls.
    ASSERT_TRUE(WaitUntil([&] {
        const auto inTwoCalls = [](const ChildProcess* peer) {
            return CountOf(peer->Output(), "Peer connection state change to connected.") == 2;
        };
        return std::ranges::all_of(peers, inTwoCalls) && CountOf(logFile(), "\"CreatePeerConnectionFor") == 6;
    }));

    // Each names those already there once, on entering, and then the others as they arrive: of each two, one sees the
    // other arrive and the other finds it there. Then the one who goes is named once by each of the others.
    const std::regex arrival("\"[^\"\n]+\" joined the room\\.\n");
    const std::regex found("Already in the room: ((\"[^\"\n]+\"(, )?)+)\\.\n");
    long arrivals = 0;
    for (const ChildProcess* peer : peers) {
        const std::string output = peer->Output();
        const long arrived = std::distance(std::sregex_iterator(output.begin(), output.end(), arrival), {});
        std::smatch already;
        const long there = std::regex_search(output, already, found) ? CountOf(already[1].str(), "\"") / 2 : 0;
        EXPECT_EQ(arrived + there, 2) << output;
        EXPECT_EQ(CountOf(output, "Already in the room"), there == 0 ? 0 : 1) << output;
        EXPECT_EQ(CountOf(output, "This peer is \""), 1) << output;
        arrivals += arrived;
    }
    EXPECT_EQ(arrivals, 3);
    ExpectCleanEnd(*peers[2]);
    EXPECT_TRUE(WaitUntil([&] {
        return CountOf(peers[0]->Output(), " left the room.\n") == 1 &&
               CountOf(peers[1]->Output(), " left the room.\n") == 1;
    }));

    // The other two end as cleanly, and the collected log has the waking of all three, though the console stays quiet.
    for (ChildProcess* peer : {peers[0], peers[1]}) ExpectCleanEnd(*peer);
    const auto records = FromJson<std::vector<Record>>(logFile());
    EXPECT_EQ(std::ranges::count(records, "Awake", &Record::event), 3);
    EXPECT_LT(CountOf(peers[0]->Output(), "\n"), 30) << "the console should be quiet enough to read";
}

class EverySceneTest : public SystemTest, public testing::WithParamInterface<std::size_t> {};

INSTANTIATE_TEST_SUITE_P(, EverySceneTest, testing::Range(std::size_t{0}, App::AllScenes().size()));

TEST_P(EverySceneTest, RunsInARoomWithoutAnErrorAndShowsSomething) {
    const std::string scene = App::AllScenes()[GetParam()].name;
    ChildProcess& running = Launch(
        "running", {"--headless", "--scene", scene, "--room", Guid::New().ToString(), "--editor", "--frames", "120"});
    ChildProcess& drawing = Launch(
        "drawing", {"--headless", "--scene", scene, "--frames", "2", "--screenshot", dataDirectory / "scene.png"});
    for (ChildProcess* program : {&running, &drawing}) {
        EXPECT_EQ(program->Wait(4 * Patience), 0) << scene;
        EXPECT_THAT(program->Output(), HasNoError()) << scene;
    }
    EXPECT_THAT(running.Output(), HasSubstr("Joined Room"));

    const Image picture = DecodePng(AsBytes(ReadFile(dataDirectory / "scene.png"))).value();
    ASSERT_EQ(picture.Size(), (PixelSize{1280, 720}));
    // Judged by rows, since a bird, a post or a table may stand in front of any one pixel.
    const auto shareOfRow = [&picture](int y, const auto& is) {
        int count = 0;
        for (int x = 0; x < picture.Size().width; ++x) count += is(picture.At(x, y)) ? 1 : 0;
        return static_cast<float>(count) / static_cast<float>(picture.Size().width);
    };
    EXPECT_GT(shareOfRow(715, [](const auto& pixel) { return pixel.b > pixel.r + 0.2F; }), 0.75F) << "the sky is blue";
    EXPECT_GT(shareOfRow(5, [](const auto& pixel) { return pixel.r > pixel.b; }), 0.5F) << "the paving is warm";
}

/// The command that runs the rest in a network of its own. Root needs nothing more; anyone else needs a user namespace,
/// which a kernel may refuse.
std::vector<std::string> InANetworkOfItsOwn(const std::vector<std::string>& command) {
    std::vector<std::string> unshare{"unshare", "--net"};
    if (geteuid() != 0) unshare.insert(unshare.begin() + 1, "--map-root-user");
    unshare.insert(unshare.end(), command.begin(), command.end());
    return unshare;
}

/// Root is always given a network of its own, and so must run the test. Anyone else is given one only where the kernel
/// lets users make user namespaces; where it refuses, the test is not run, and the line says why.
#define IN_A_NETWORK_OF_ITS_OWN_OR_SKIP()                                                                           \
    if (ChildProcess probe(InANetworkOfItsOwn({"true"})); probe.Wait() != 0) {                                      \
        if (geteuid() == 0) FAIL() << "The kernel gives root no network of its own: " << probe.Output();            \
        GTEST_SKIP() << "Not run: it needs a network of its own, which a user who is not root gets only in a user " \
                        "namespace, and the kernel refuses this user one: "                                         \
                     << probe.Output();                                                                             \
    }

TEST_F(SystemTest, WithoutAServerNamedTheFirstProgramHostsOneForTheSecond) {
    // In a network of its own, where the fixed port is nobody else's.
    IN_A_NETWORK_OF_ITS_OWN_OR_SKIP();
    const std::string script = R"(
        ip link set lo up
        "$0" --headless --room "$1" --data-dir "$2/a" &
        "$0" --headless --room "$1" --data-dir "$2/b" &
        wait)";
    ChildProcess both(
        InANetworkOfItsOwn({"sh", "-c", script, VORN_PROGRAM, Guid::New().ToString(), dataDirectory.Path()}));
    ASSERT_TRUE(WaitUntil([&] { return CountOf(both.Output(), "Peer connection state change to connected.") == 2; }))
        << both.Output();
    EXPECT_EQ(CountOf(both.Output(), "Hosting the rooms of this machine at tcp://127.0.0.1:7420"), 1);
    EXPECT_THAT(both.Output(), HasNoError());
}

TEST_F(SystemTest, AServerThatIsNotThereOrThatGoesIsSaidAtOnceWithWhatComesNext) {
    // A port that a server had, so that nothing listens there now, until a server is started there again.
    const std::string port = [] {
        ChildProcess earlier({VORN_SERVER_PROGRAM, "--tcp", "127.0.0.1:0"});
        std::string picked = earlier.AwaitLine("Listening on tcp://127.0.0.1:");
        earlier.Signal(SIGTERM);
        EXPECT_EQ(earlier.Wait(), 0);
        return picked;
    }();
    const std::string tcp = "tcp://127.0.0.1:" + port, room = Guid::New().ToString();
    ChildProcess& waiting = Launch("waiting", {"--headless", "--room", room, "--server", tcp});
    waiting.AwaitLine(tcp +
                      " Refused: nothing listens there yet, so this peer is alone until something does. It tries "
                      "again every 250 ms.");
    // A server that does not connect again says so in the same words, refused or not found by its name.
    for (const std::string& server : {"ws://127.0.0.1:" + port, std::string("tcp://nowhere.invalid:7420"),
                                      std::string("ws://nowhere.invalid:7421")}) {
        ChildProcess& refused = Launch("refused", {"--headless", "--server", server});
        refused.AwaitLine("The room server at " + server +
                          " cannot be reached, so this peer is alone now. It does not connect again by itself: start "
                          "it anew once a server is there.");
    }

    // The one that waits connects once a server comes, and names the room, which has no name, by its uuid and code.
    ChildProcess server({VORN_SERVER_PROGRAM, "--tcp", "127.0.0.1:" + port});
    waiting.AwaitLine(tcp + " Connected.");
    waiting.AwaitLine("Joined Room " + room + " (code ");
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
    waiting.AwaitLine("The room server at " + tcp + " is gone, so this peer is alone now.");
}

TEST_F(SystemTest, TwoCopiesOnOneDataFolderGoByNamesOfTheirOwn) {
    ChildProcess& first = Launch("shared", {"--headless"});
    const std::string firstName = first.AwaitLine("This peer is ");
    ChildProcess& second = Launch("shared", {"--headless"});
    second.AwaitLine("Another copy runs on the data folder " + (dataDirectory / "shared").string() +
                     ", so this one takes a name of its own for this run.");
    EXPECT_NE(second.AwaitLine("This peer is "), firstName);
    ExpectCleanEnd(second);
    ExpectCleanEnd(first);

    // The folder keeps the first one's name, which the next copy takes again.
    ChildProcess& third = Launch("shared", {"--headless"});
    EXPECT_EQ(third.AwaitLine("This peer is "), firstName);
    EXPECT_EQ(CountOf(third.Output(), "Another copy"), 0);
}

TEST_F(SystemTest, WithNothingButLoopbackTheVoiceAddressIsNamed) {
    IN_A_NETWORK_OF_ITS_OWN_OR_SKIP();
    const std::string script = R"(
        ip link set lo up
        "$0" --tcp 127.0.0.1:7420 &
        "$1" --headless --room "$2" --server tcp://127.0.0.1:7420 --data-dir "$3/a" &
        "$1" --headless --room "$2" --server tcp://127.0.0.1:7420 --data-dir "$3/b" &
        wait)";
    ChildProcess all(InANetworkOfItsOwn(
        {"sh", "-c", script, VORN_SERVER_PROGRAM, VORN_PROGRAM, Guid::New().ToString(), dataDirectory.Path()}));
    all.AwaitLine("There is no local address to make a peer connection from; name one with --voice-address");

    // Each says so once. The newcomer asks again all the same, should an address come, but ever more seldom: the
    // third round of hang-ups, one on each side, comes after a second and then two more.
    const auto said = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return CountOf(all.Output(), "Hanging up the voice connection with") >= 6; }));
    EXPECT_GE(std::chrono::steady_clock::now() - said, 2500ms);
    EXPECT_EQ(CountOf(all.Output(), "There is no local address"), 2);
}

TEST_F(SystemTest, PeersGivenOneRoomNameMeetAndAPeerInNoRoomSaysHowToJoinOne) {
    ChildProcess& alone = Launch("alone", {"--headless"});
    alone.AwaitLine("No room was named, so this peer meets nobody: start each peer with the same --room NAME.");

    // A name stands for one room, the same on every peer, and another name for another.
    ChildProcess& ann = Launch("ann", {"--headless", "--room", "kitchen"});
    const std::string kitchen = ann.AwaitLine("Joined Room ");
    ChildProcess& bob = Launch("bob", {"--headless", "--room", "kitchen"});
    EXPECT_EQ(bob.AwaitLine("Joined Room "), kitchen);
    bob.AwaitLine("Already in the room: ");
    ASSERT_TRUE(Guid::Parse(kitchen.substr(0, kitchen.find(' ')))) << kitchen;
    ChildProcess& cat = Launch("cat", {"--headless", "--room", "Kitchen"});
    EXPECT_NE(cat.AwaitLine("Joined Room ").substr(0, 36), kitchen.substr(0, 36));
    EXPECT_EQ(CountOf(ann.Output() + bob.Output() + cat.Output(), "No room was named"), 0);
}

TEST_F(SystemTest, ADataFolderThatCannotBeWrittenIsSaidOnceWithWhatItCosts) {
    WriteFile(dataDirectory / "file", "");
    ChildProcess& program = Launch("file/vorn", {"--headless", "--frames", "30"});
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(CountOf(program.Output(), "could not be saved"), 1) << program.Output();
    EXPECT_THAT(program.Output(), HasSubstr(": Not a directory, so this peer takes a new name at every run; --data-dir "
                                            "names a folder that can be written.\n"));
}

TEST_F(SystemTest, AWindowIsTitledWithThePeersName) {
    const VirtualDisplay display;
    ChildProcess& program = Launch("titled", {}, display.Environment());
    const std::string name = program.AwaitLine("This peer is ");
    const auto window = std::to_string(display.Focus(program));
    const std::string title = "Vorn: " + name.substr(0, name.size() - 1) + "\n";
    EXPECT_TRUE(WaitUntil([&] {
        return display.Xdotool({"getwindowname", window}) == title;
    })) << display.Xdotool({"getwindowname", window});
    ExpectCleanEnd(program);
}

TEST_F(SystemTest, WhatKeepsTheApplicationFromRunningIsOneSentence) {
    const struct {
        Arguments arguments;
        const char* complaint;
    } cases[] = {
        {{}, "there is no display; use --headless"},
        {{"--frames", "-1"}, "--frames"},
        {{"--nonsense"}, "--nonsense"},
        {{"--server", "http://127.0.0.1:80"}, "neither tcp://HOST:PORT nor ws://HOST:PORT"},
        {{"--server", "tcp://127.0.0.1"}, "HOST:PORT"},
        {{"--frame", "120"}, "not expected: 120 --frame. vorn --help lists the flags."},
        {{"--voice-address", "here"}, "not an IP address"},
        {{"--scene", "Moon"}, R"(the scenes are "Start", "Boids")"},
    };
    for (const auto& [arguments, complaint] : cases) {
        ChildProcess& program = Launch("data", arguments);
        EXPECT_EQ(program.Wait(), 1);
        EXPECT_THAT(program.Output(), testing::AllOf(HasSubstr(complaint), testing::MatchesRegex("[^\n]*\n")));
    }
}

TEST_F(SystemTest, GraphicsThatFailAreReported) {
    ChildProcess& diskFull = Launch("a", {"--headless", "--frames", "1", "--screenshot", "/dev/full"});
    EXPECT_EQ(diskFull.Wait(), 1);
    EXPECT_THAT(diskFull.Output(), HasSubstr("Cannot write the picture"));

    const VirtualDisplay display;
    auto environment = display.Environment();
    environment["LIBGL_DRIVERS_PATH"] = "none";
    ChildProcess& noDriver = Launch("b", {}, environment);
    EXPECT_EQ(noDriver.Wait(), 1);
    EXPECT_THAT(noDriver.Output(), testing::ContainsRegex("there is no OpenGL 3.3 .*--headless"));
}

}  // namespace
}  // namespace Vorn::Testing
