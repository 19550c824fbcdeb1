/*
 * Tests the path of a log record: an event logger hands it to a LogManager, which queues it, and a
 * LogCollector writes it to a JSON file for its event type, within one world or through a room's
 * messages. A file is one JSON array whose closing bracket is written when the collector is
 * destroyed, so the tests destroy it before they parse. The fixtures share the manager and the
 * collector as references, and queued records move on when a step runs or an object is destroyed.
 */
#include <csignal>
#include <numeric>

#include <fmt/core.h>
#include <sys/resource.h>

#include "support/networking/postbox.h"
#include "support/rooms/room_test.h"
#include "vorn/engine/core/system/system_info.h"
#include "vorn/logging/event_logger.h"
#include "vorn/logging/json/record_text.h"
#include "vorn/logging/log_collector.h"
#include "vorn/logging/log_manager.h"
#include "vorn/logging/log_manager_message.h"

namespace Vorn::Testing {
namespace {

using namespace Logging;
using namespace std::string_literals;
using Messaging::NetworkId;
using Messaging::NetworkScene;
using Messaging::ReferenceCountedSceneGraphMessage;
using testing::ElementsAre;
using testing::HasSubstr;
using Mode = LogManager::LogManagerMode;

// FromJson fills these members by name from the description below. Records carry further keys,
// such as ticks, which it has to pass over.
struct Counted {
    std::string event;
    int arg1 = 0;
};
BOOST_DESCRIBE_STRUCT(Counted, (), (event, arg1))

struct Named {
    // Reading the event alone suits records whose arg1 is text, which the int in Counted could not
    // take.
    std::string event;
};
BOOST_DESCRIBE_STRUCT(Named, (), (event))

class LoggingTest : public RoomTest {
protected:
    /// A manager and a collector, without a router.
    void AddLocalLog() {
        manager = AddObject("manager").Add<LogManager>();
        collector = AddObject("collector").Add<LogCollector>();
        // A step of 0 ms runs a frame without moving the clock, so later records still carry the
        // ticks that the tests expect.
        Step(1, 0ms);
    }

    // The counter tells apart files of one type that are made within the same second.
    std::filesystem::path FileOf(std::string_view type, int counter = 0) const {
        return dataDirectory / fmt::format("{}_log_2024-05-06-07-08-09_{}.json", type, counter);
    }

    /// Collects what is queued, ends the collector and reads the numbers in the one file of that type.
    std::map<std::string, std::vector<int>> Finish(std::string_view type) {
        // Starting comes first because records may still wait in a manager whose collector was not
        // collecting. Destroying then writes the closing bracket, without which FromJson would get
        // an unfinished array.
        collector->StartCollection();
        collector->DestroyNow();
        std::map<std::string, std::vector<int>> numbers;
        for (const auto& file : std::filesystem::directory_iterator(dataDirectory.Path())) {
            if (!file.path().filename().string().starts_with(type)) continue;
            for (const auto& record : FromJson<std::vector<Counted>>(ReadFile(file)))
                numbers[record.event].push_back(record.arg1);
        }
        return numbers;
    }

    Ref<LogManager> manager;
    Ref<LogCollector> collector;
};

TEST_F(LoggingTest, EachKindOfLoggerWritesItsOwnKeys) {
    AddLocalLog();
    collector->StartCollection();
    SceneObject& peer = AddObject("peer");
    const NetworkScene& router = peer.Add<NetworkScene>();
    Postbox& postbox = peer.AddChild("postbox").Add<Postbox>();
    Step(1, 0ms);

    const ContextEventLogger context(postbox.context);
    // The id changes after the context logger was made, yet the record below shows the new one:
    // the logger has to read it at each call. The text puts the second half first, hence
    // 00000002-00000001.
    postbox.id = NetworkId(1, 2);
    context.Log("Context", NetworkId(3, 4), Vector3(1, 2, 3), true, std::int8_t{-5});
    const UserEventLogger user(postbox);
    user.Log(std::nullopt);
    // NAN and a null text both become null, as JSON has no NAN. The float is written as 0.1 and
    // not with the digits of its nearest double, and the quote after the 300 letters comes out
    // escaped.
    user.Log("Values", 0.1F, NAN, static_cast<const char*>(nullptr), std::string(300, 'x') + "\"");
    // No step has run since the records were logged, so the destruction itself has to take in what
    // is queued.
    collector->DestroyNow();

    const std::string start = R"({"ticks":638505760890000000,)";
    const std::string routerId = ToJson(router.Id().ToString());
    EXPECT_EQ(
        ReadFile(FileOf("Application")),
        "[" + start + R"("type":"Vorn.Messaging.NetworkScene","event":"Awake","arg1":)" + routerId + R"(,"arg2":)" +
            ToJson(SystemInfo::DeviceName()) + R"(,"arg3":)" + ToJson(SystemInfo::DeviceModel()) + R"(,"arg4":)" +
            ToJson(SystemInfo::DeviceUniqueIdentifier()) + "},\n" + start +
            R"("type":"Vorn.Testing.Postbox","sceneid":)" + routerId +
            R"(,"objectid":"00000002-00000001","componentid":)" + ToJson(postbox.context.componentId) +
            R"(,"event":"Context","arg1":"00000004-00000003","arg2":{"x":1,"y":2,"z":3},"arg3":true,"arg4":-5}])");
    EXPECT_EQ(ReadFile(FileOf("User")), "[" + start + "\"event\":null},\n" + start +
                                            R"("event":"Values","arg1":0.1,"arg2":null,"arg3":null,"arg4":")" +
                                            std::string(300, 'x') + R"(\""}])");
    // Peers address the collector by its constant id, as RoomLogTest::Send does, so a changed
    // value would cut off peers that still use the old one.
    EXPECT_EQ(LogManager::FixedId, NetworkId::Parse("92e9-e831-8281-2761"));
    EXPECT_EQ(LogCollector::FixedId, NetworkId::Parse("fc26-78b8-4498-9953"));
}

TEST_F(LoggingTest, ALoggerWithoutAListenerRecordsNothingButStillMirrors) {
    const Postbox& source = AddObject("source").Add<Postbox>([](Postbox& added) { added.SetEnabled(false); });
    UserEventLogger logger(source);
    logger.mirrorToConsole = true;
    // The mirrored line joins the event and its arguments with spaces. An id made from one number
    // holds it in the second half, which is printed first.
    logger.Log("Event", "text", NetworkId(1));
    EXPECT_THAT(log.Take(Log::Level::Warning),
                ElementsAre("UserEventLogger could not find a LogManager: any logs generated will be lost!"));
    EXPECT_THAT(log.Take(Log::Level::Information), ElementsAre("Event text 00000001-00000000"));

    AddLocalLog();
    manager->Register(logger);
    // The manager now takes Application events alone. The user record adds nothing to its memory,
    // while the component logger's record, being of the Application type, does.
    manager->SetListen(EventType::Application);
    logger.Log("Unheard");
    EXPECT_EQ(manager->Memory(), 0);
    ComponentEventLogger(source).Log("Heard");
    EXPECT_GT(manager->Memory(), 0);
}

TEST_F(LoggingTest, TheOldestRecordsGoBeyondTheBoundUnlessHeld) {
    AddLocalLog();
    const UserEventLogger logger(*manager);
    manager->Mode = Mode::Hold;
    // Single digits make the ten records equally long, so a bound of three tenths of their total
    // holds exactly three. Going on to 10 would upset that sum.
    for (int i = 0; i < 10; ++i) logger.Log("n", i);
    const std::int64_t all = manager->Memory();
    manager->MaxMemory = all * 3 / 10;
    // The bound is already exceeded in this step, and Hold is what keeps the records. The step
    // after the change of mode drops the seven oldest.
    Step();
    EXPECT_EQ(manager->Memory(), all);

    manager->Mode = Mode::Transmit;  // Without a router, that is like `Buffer`.
    Step();
    EXPECT_THAT(Finish("User")["n"], ElementsAre(7, 8, 9));
    EXPECT_EQ(manager->Memory(), 0);
}

TEST_F(LoggingTest, ARoomsRecordsArriveOnceAndInOrderUntilTheStop) {
    constexpr int Count = 500;
    std::vector<Rooms::RoomClient*> peers;
    for (int i = 0; i < 3; ++i)
        peers.push_back(&AddPeer("peer", [](SceneObject& peer) { peer.Add<LogManager>().SetListen(EventType::User); }));
    collector = peers[0]->Object().Add<LogCollector>();
    Gather({peers[0], peers[1]});
    collector->StartCollection();

    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 9; ++thread) {
        // Loggers are made on the test's thread, and Log alone runs on the others. Three threads
        // share each peer, and the thread's number serves as the event name, so each thread's
        // order can be checked by itself.
        threads.emplace_back([thread, logger = std::make_shared<UserEventLogger>(*peers[thread % 3])] {
            for (int i = 0; i < Count; ++i, std::this_thread::yield()) logger->Log(std::to_string(thread), i);
        });
    }
    // The third peer joins while its threads may already be logging. What it queued before it
    // could reach the collector has to arrive as well.
    Join(*peers[2], *peers[0]);
    ASSERT_TRUE(StepUntil([&] { return collector->Count() >= 9 * Count; }));

    // Settling lets the stop reach the other peers before they log again. A "late" record that
    // still got through would add a tenth key to the map below.
    collector->StopCollection();
    Settle({peers[0], peers[1], peers[2]});
    for (const auto* peer : std::span(peers).subspan(1)) UserEventLogger(*peer).Log("late");
    Settle({peers[0], peers[1], peers[2]});

    std::vector<int> expected(Count);
    std::iota(expected.begin(), expected.end(), 0);
    // Comparing with the whole run from 0 to 499 catches a lost, doubled or misplaced record in
    // any of the nine sequences.
    EXPECT_THAT(Finish("User"), testing::AllOf(testing::SizeIs(9), testing::Each(testing::Pair(testing::_, expected))));
}

TEST_F(LoggingTest, APeersLastRecordsLeaveWithIt) {
    auto& host = AddPeer("host", [this](SceneObject& peer) { collector = peer.Add<LogCollector>(); });
    auto& guest = AddPeer("guest", [](SceneObject& peer) { peer.Add<LogManager>(); });
    collector->StartCollection();
    Gather({&host, &guest});
    UserEventLogger(guest).Log("last", 1);
    // No step comes between the log call and this, so the manager has to send its queue while it
    // is being destroyed. Waiting until the host sees no peer gives that message time to arrive.
    guest.Object().DestroyNow();
    ASSERT_TRUE(StepUntil([&] { return host.Peers().empty(); }));
    EXPECT_THAT(Finish("User")["last"], ElementsAre(1));
}

TEST_F(LoggingTest, WhatIsLoggedOnTheWayOutReachesACollectorThatGoesAlong) {
    struct Farewell final : Component {
        void OnCreate() override { logger.emplace(*this); }
        void OnDestroy() override { logger->Log("farewell"); }
        // Optional because the logger needs its component, which is passed in OnCreate.
        std::optional<UserEventLogger> logger;
    };
    SceneObject& study = AddObject("study", [](SceneObject& object) {
        object.Add<Farewell>();
        object.Add<LogManager>();
        object.Add<LogCollector>().StartCollection();
    });
    Step(1, 0ms);
    // The record is logged during this call and the file is read right after it. Manager and
    // collector are going too, so the record has to pass through both before they are gone.
    study.DestroyNow();
    EXPECT_THAT(ReadFile(FileOf("User")), HasSubstr("farewell"));
}

TEST_F(LoggingTest, ThreadsMayLogWhileTheManagerIsDestroyed) {
    AddLocalLog();
    std::vector<std::jthread> threads;
    for (int i = 0; i < 3; ++i) {
        // Each thread owns its logger, which therefore outlives the manager. The jthread
        // destructors ask for the stop and join at the end of the test, so logging goes on during
        // and after the destruction.
        threads.emplace_back([logger = std::make_shared<UserEventLogger>(*manager)](const std::stop_token& stop) {
            for (; !stop.stop_requested(); std::this_thread::yield()) logger->Log("busy");
        });
    }
    // Waiting for queued memory, without a step, proves that the threads are busy before the
    // manager goes. After that the test passes if nothing crashes or hangs.
    ASSERT_TRUE(WaitUntil([&] { return manager->Memory() > 100'000; }));
    manager->Object().DestroyNow();
    Step(10);
}

TEST_F(LoggingTest, APeersBadMessagesAreReportedAndSpoilNothing) {
    AddLocalLog();
    // Hands a payload straight to the receiver, with no room between, and returns the errors that
    // it caused.
    const auto deliver = [this](Messaging::INetworkComponent& receiver, std::string_view payload) {
        Log::Guard([&] { receiver.ProcessMessage(ReferenceCountedSceneGraphMessage::Rent(payload)); });
        return log.TakeErrors();
    };
    // A record message is a 1, the event type, and then one JSON object. These are cut short, name
    // a type that is not taken, hold something other than one object, or have bytes that are not
    // UTF-8. The s suffix keeps the zero bytes, at which a plain literal would end.
    for (const std::string& bad : {"\1"s, "\1\0{}"s, "\1\3{}"s, "\1\2"s, "\1\2[]"s, "\1\2{},{}"s, "\1\2{}]"s,
                                   "\1\2{\"a\":\"\xFF\"}"s, "\1\2{}\0"s}) {
        EXPECT_EQ(deliver(*collector, bad).size(), 1U) << bad;
    }
    EXPECT_THAT(deliver(*collector, "\2\0Stop"s), ElementsAre("Uknown LogManager message Stop"));
    EXPECT_THAT(deliver(*collector, "\7\0"s), ElementsAre("Uknown LogManager message type 7"));
    // The same bytes are a good record for the collector, but a manager does not take records.
    EXPECT_THAT(deliver(*manager, "\1\2{}"), ElementsAre("Uknown LogManager message type 1"));
    EXPECT_THAT(deliver(*collector, "\1\2{ }"), ElementsAre());

    EXPECT_EQ(AsText(LogManagerMessage::Rent("StopTransmitting").Data()), "\2\0StopTransmitting"s);
    EXPECT_EQ(collector->Count(), 1);
    // The one good record was written without its inner space, and the bad ones left no bytes. The
    // bracket is still open because the collector lives on.
    EXPECT_EQ(ReadFile(FileOf("User")), "[{}");
}

/// A collecting host, and a member who sends it records of its own making through the room.
class RoomLogTest : public LoggingTest {
protected:
    // Both peers exist by now, since their member initialisers run before this body.
    RoomLogTest() {
        collector->StartCollection();
        Gather({&host, &member});
    }

    void Send(std::string_view record) {
        // Goes round the LogManager, so that the collector gets text which no logger would have
        // produced.
        sender->context.Send(LogCollector::FixedId, LogCollector::ComponentId,
                             LogManagerMessage::Rent(AsBytes(record), static_cast<std::uint8_t>(EventType::User)));
    }

    /// The events of the records in the user file, once the collector has ended.
    std::vector<std::string> UserEvents() {
        // Besides closing the array, this logs the warning that sums up the refusals, which the
        // caller may take afterwards.
        collector->DestroyNow();
        std::vector<std::string> events;
        for (const auto& record : FromJson<std::vector<Named>>(ReadFile(FileOf("User"))))
            events.push_back(record.event);
        return events;
    }

    /// A record of `depth` objects, each in the one before.
    static std::string Nested(std::size_t depth) {
        // For a depth of 3 the loop opens two objects, the innermost is added whole, and two
        // braces close the rest. The depth must be at least 1, as depth - 1 would wrap round for
        // 0.
        std::string text;
        for (std::size_t i = 1; i < depth; ++i) text += R"({"a":)";
        return text + R"({"a":1})" + std::string(depth - 1, '}');
    }

    /// A record of about a MiB that claims to come from `sceneid`.
    static std::string Large(std::string_view sceneid) {
        // With its keys a record is slightly over 1,000,000 bytes, so four fit into 4 MiB
        // (4,194,304 bytes) and eight into 8 MiB, but not one more.
        return fmt::format(R"({{"sceneid":"{}","event":"x","arg1":"{}"}})", sceneid, std::string(1'000'000, 'x'));
    }

    // Must stay declared before member, whose initialiser assigns it: members are initialised in
    // order of declaration, and a later one would be reset to empty.
    Ref<Postbox> sender;
    Rooms::RoomClient& host = AddPeer("host", [this](SceneObject& peer) {
        collector = peer.Add<LogCollector>();
        manager = peer.Add<LogManager>();
    });
    Rooms::RoomClient& member = AddPeer("member", [this](SceneObject& peer) { sender = peer.Add<Postbox>(); });
};

TEST_F(RoomLogTest, EachRecordIsWrittenAgainCompactOnOneLineAndOneThatCannotBeIsRefused) {
    // Spaces go, needless escapes are resolved and numbers take their shortest form. The largest
    // unsigned 64-bit number has to survive exactly, which a double could not do, and the deepest
    // allowed nesting still passes.
    const std::pair<std::string, std::string> rewritten[] = {
        {"{\n  \"ticks\" : 1,\r\n  \"event\":\"a\\u0062\\nc\"\n}", R"({"ticks":1,"event":"ab\nc"})"},
        {R"({"a":{"b":[1.50,2E2,{"c":null}]},"t":true,"u":18446744073709551615,"i":-9})",
         R"({"a":{"b":[1.5,200,{"c":null}]},"t":true,"u":18446744073709551615,"i":-9})"},
        {Nested(Json::MostDepth), Nested(Json::MostDepth)},
    };
    // A repeated key counts at any level, even with other keys between. The last entry is one
    // level deeper than the last one accepted above.
    const std::pair<std::string, std::string> refused[] = {
        {R"({"a":1,"a":2})", "the key \"a\" twice"},
        {R"({"a":{"b":1,"c":{},"b":2}})", "the key \"b\" twice"},
        {R"({"n":1e999})", "not a finite double"},
        {R"({"n":)" + std::string(5'000, '9') + "}", "not a finite double"},
        {"{\"a\":\"raw\nline\"}", "not JSON"},
        {Nested(Json::MostDepth + 1), "not JSON"},
    };
    for (const auto& [record, written] : rewritten) Send(record);
    for (const auto& [record, reason] : refused) Send(record);
    Settle({&host, &member});

    const auto errors = log.TakeErrors();
    ASSERT_EQ(errors.size(), std::size(refused));
    // Errors come in the order of sending, so each can be matched with its reason by index.
    for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_THAT(errors[i], HasSubstr(refused[i].second));
    EXPECT_EQ(collector->Refused(LogCollector::Refusal::Bad), std::ssize(refused));
    collector->DestroyNow();
    EXPECT_EQ(ReadFile(FileOf("User")),
              "[" + rewritten[0].second + ",\n" + rewritten[1].second + ",\n" + rewritten[2].second + "]");
    EXPECT_THAT(log.Take(Log::Level::Warning), ElementsAre(HasSubstr("refused 6 bad records, 0 past a file's")));
}

TEST_F(RoomLogTest, AFloodMeetsItsSendersShareTheFilesCapAndTheDiskFloorEachWithOneWarning) {
    collector->limits.senderBytes = 4 << 20;
    collector->limits.fileBytes = 8 << 20;
    const UserEventLogger own(*manager);
    const auto written = [this] { return collector->Count(); };

    // A member who sends MiB records under one name gets four of them in, and the host's own records still go in.
    const std::int64_t before = written();
    // The share is counted by the sceneid in the record. Four of the ten fit and six are refused,
    // so with the host's own record the count rises by five.
    for (int i = 0; i < 10; ++i) Send(Large("rogue"));
    own.Log("own", 1);
    Settle({&host, &member});
    Step();
    EXPECT_EQ(collector->Refused(LogCollector::Refusal::Sender), 6);
    EXPECT_EQ(written() - before, 5);
    EXPECT_THAT(log.Take(Log::Level::Warning), ElementsAre(HasSubstr(R"(a sender ("rogue") may write at most 4 MiB)")));

    // Under ever new names it fills the file, which then takes nothing more.
    for (int i = 0; i < 10; ++i) Send(Large(fmt::format("rogue {}", i)));
    Settle({&host, &member});
    // Each new name has a fresh share, so the file's cap decides: four large records are in
    // already, four more fit and six do not.
    EXPECT_EQ(collector->Refused(LogCollector::Refusal::File), 6);
    EXPECT_THAT(log.Take(Log::Level::Warning), ElementsAre(HasSubstr("a log file holds at most 8 MiB")));

    // Where the disk would be left with less than the floor, nothing is written at all.
    collector->limits.fileBytes = 1 << 30;
    // The file's cap was raised so that it cannot be what refuses here. No disk has this much
    // room, so the host's own record is turned away along with the member's.
    collector->limits.freeDisk = std::uint64_t{1} << 62;
    Send(Large("another"));
    own.Log("own", 2);
    Settle({&host, &member});
    Step();
    EXPECT_EQ(collector->Refused(LogCollector::Refusal::Disk), 2);
    EXPECT_THAT(log.Take(Log::Level::Warning), ElementsAre(HasSubstr("of the disk are kept free")));

    EXPECT_LE(std::filesystem::file_size(FileOf("User")), 8U << 20);
    const auto events = UserEvents();
    // Four records came in under one name and four under new ones.
    EXPECT_EQ(std::ranges::count(events, "x"), 8);
    EXPECT_EQ(std::ranges::count(events, "own"), 1);
    EXPECT_THAT(log.Take(Log::Level::Warning), ElementsAre(HasSubstr("6 past a sender's")));
}

TEST_F(LoggingTest, TwoCollectorsNeverShareAFile) {
    // It is never started, yet the record reaches it too. Both collectors want the same file name,
    // and the second has to move on to counter 1.
    AddObject("idle collector").Add<LogCollector>();
    AddLocalLog();
    UserEventLogger(*manager).Log("n", 1);
    collector->StartCollection();
    Step();
    EXPECT_THAT(ReadFile(FileOf("User", 0)), HasSubstr(R"("event":"n")"));
    EXPECT_EQ(ReadFile(FileOf("User", 0)), ReadFile(FileOf("User", 1)));
}

TEST_F(LoggingTest, AWriteThatFailsCostsItsRecordAndLeavesTheFileWhole) {
    AddLocalLog();
    collector->StartCollection();
    const UserEventLogger logger(*manager);
    logger.Log("n", 1);
    // Longer than the limit set below, while its neighbours are short enough to fit.
    logger.Log("n", 2, std::string(2000, 'x'));
    logger.Log("n", 3);

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Keeping the hard limit as it was is what allows the soft one to be raised again.
    const rlimit small{1000, usual.rlim_max};
    // By default this signal ends the process. Ignored, it leaves the write to fail with an error
    // that the collector can report.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    // The queued records are written in this step, so the limit, which holds for the whole
    // process, is in force just around it.
    Step();
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("Cannot write to " + FileOf("User").string())));
    // Any part of record 2 that got in has to be taken out again, or the array would not parse and
    // record 3 would have no room.
    EXPECT_THAT(Finish("User")["n"], ElementsAre(1, 3));
}

TEST_F(LoggingTest, AKilledProcessLeavesEveryRecordWrittenSoFar) {
    AddLocalLog();
    collector->StartCollection();
    // Runs in the child process of the death test. SIGKILL leaves no time for destructors or
    // flushing, so the step must already have passed the records to the system.
    const auto logAndDie = [this] {
        for (int i = 0; i < 100; ++i) UserEventLogger(*manager).Log("n", i);
        Step();
        raise(SIGKILL);
    };
    EXPECT_EXIT(logAndDie(), testing::KilledBySignal(SIGKILL), "");
    // The child could not close the array, so the bracket is added here.
    EXPECT_EQ(FromJson<std::vector<Counted>>(ReadFile(FileOf("User")) + "]").size(), 100U);
}

}  // namespace
}  // namespace Vorn::Testing
