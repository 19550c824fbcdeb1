#include <regex>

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

    // Each names the other two as they arrive, and then the one who goes.
    const std::regex arrival("\"[^\"\n]+\" joined the room\\.\n");
    for (const ChildProcess* peer : peers) {
        const std::string output = peer->Output();
        EXPECT_EQ(std::distance(std::sregex_iterator(output.begin(), output.end(), arrival), {}), 2) << output;
    }
    ExpectCleanEnd(*peers[2]);
    EXPECT_TRUE(WaitUntil([&] { return CountOf(peers[0]->Output(), " left the room.\n") == 1; }));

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

TEST_F(SystemTest, WithoutAServerNamedTheFirstProgramHostsOneForTheSecond) {
    // In a network of its own, where the fixed port is nobody else's. Making one needs a user namespace, which a kernel
    // may refuse, as it does inside a chroot.
    ChildProcess probe({"unshare", "--map-root-user", "--net", "true"});
    ASSERT_EQ(probe.Wait(), 0) << "The kernel refuses user namespaces, and so gives this test no network of its own: "
                               << probe.Output();
    const std::string script = R"(
        ip link set lo up
        "$0" --headless --room "$1" --data-dir "$2/a" &
        "$0" --headless --room "$1" --data-dir "$2/b" &
        wait)";
    ChildProcess both({"unshare", "--map-root-user", "--net", "sh", "-c", script, VORN_PROGRAM, Guid::New().ToString(),
                       dataDirectory.Path()});
    ASSERT_TRUE(WaitUntil([&] { return CountOf(both.Output(), "Peer connection state change to connected.") == 2; }))
        << both.Output();
    EXPECT_EQ(CountOf(both.Output(), "Hosting the rooms of this machine at tcp://127.0.0.1:7420"), 1);
    EXPECT_THAT(both.Output(), HasNoError());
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
        {{"--room", "kitchen"}, "not a GUID"},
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
