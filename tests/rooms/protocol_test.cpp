#include "support/rooms/raw_peer.h"
#include "support/world_test.h"
#include "vorn/rooms/protocol/rules.h"

namespace Vorn::Testing {
namespace {

using namespace Rooms::Messages;
using Dictionaries::SerializableDictionary;
using ProtocolTest = WorldTest;

TEST_F(ProtocolTest, TheDictionaryKeepsItsOrderAndFlagsOnlyRealChanges) {
    const struct {
        const char *key, *value;
        bool changed;
    } steps[] = {{"a", "", false}, {"a", "1", true}, {"a", "1", false}, {"b", "2", true},
                 {"c", "3", true}, {"b", "4", true}, {"a", "", true}};
    SerializableDictionary dictionary;
    for (const auto& [key, value, changed] : steps) EXPECT_EQ(dictionary.Update(key, value), changed) << key << value;
    EXPECT_EQ(ToJson(dictionary), R"({"keys":["b","c"],"values":["4","3"]})");
    EXPECT_FALSE(dictionary["a"]);

    const SerializableDictionary::Pair received[] = {{"d", "5"}, {"b", ""}, {"d", "6"}};
    EXPECT_EQ(SerializableDictionary(received)["d"], "5");
    EXPECT_TRUE(dictionary.Update(received));
    std::string walked;
    for (const auto& [key, value] : dictionary) {
        walked += key + value;
        dictionary.Set("e", "7");
    }
    EXPECT_EQ(walked, "c3d6e7");

    EXPECT_THROW(FromJson<PeerInfo>(R"({"properties":{"keys":["a"]}})"), JsonError);
}

// A search for each key would outlast the test's time limit.
TEST_F(ProtocolTest, TheDictionaryMergesHalfAMillionKeys) {
    std::vector<SerializableDictionary::Pair> pairs;
    for (int i = 0; i < 500'000; ++i) pairs.emplace_back(std::to_string(i), "set");
    SerializableDictionary dictionary;
    EXPECT_TRUE(dictionary.Update(pairs));
    EXPECT_EQ(dictionary.size(), pairs.size());
}

TEST_F(ProtocolTest, RecordsHaveTheirWireForm) {
    const std::string none = R"("properties":{"keys":[],"values":[]})";
    const std::string peer = R"({"uuid":"","networkId":{"a":0,"b":0},)" + none + "}";
    const std::string room = R"({"name":"","uuid":"","joincode":"","publish":false,)" + none + "}";
    EXPECT_EQ(ToJson(RejectedArgs{}),
              R"({"reason":"","joinArgs":{"uuid":"","joincode":"","name":"","publish":false,"peer":)" + peer + "}}");
    EXPECT_EQ(ToJson(LeaveRequest{}), R"({"peer":)" + peer + "}");
    EXPECT_EQ(ToJson(SetRoom{.peers = {{}}}), R"({"room":)" + room + R"(,"peers":[)" + peer + "]}");
    EXPECT_EQ(ToJson(DiscoverRoomsResponse{}), R"({"version":"","rooms":[],"request":{"joincode":""}})");
    EXPECT_EQ(ToJson(PingResponse{}), R"({"sessionId":""})");
    EXPECT_EQ(ToJson(Blob{}), R"({"room":"","uuid":"","blob":""})");
    EXPECT_EQ(ToJson(Message(Types::Ping, PingRequest{{1, 2}})),
              R"({"type":"Ping","args":"{\"id\":{\"a\":1,\"b\":2}}"})");
    static_assert(!std::is_constructible_v<Message, Type<JoinRequest>, PeerInfo>, "a type goes only with its record");
}

TEST_F(ProtocolTest, ADiscoveredRoomIsReadOnly) {
    RoomInfo room;
    room.Set("key", "value");
    EXPECT_FALSE(room["key"]);
    EXPECT_THAT(log.TakeErrors(), testing::ElementsAre("Cannot set properties on a read-only room"));
}

TEST_F(ProtocolTest, AMessageToTheComponentThatHearsTheServerAtAMembersIdIsRefused) {
    using Rooms::Route;
    const Messaging::NetworkId member{7, 1}, stranger{7, 3};
    const Rooms::ClientState members[] = {{.peer = {"member", member}}};
    const auto self = [](const Rooms::ClientState& client) -> const Rooms::ClientState& { return client; };
    const struct {
        Messaging::NetworkId to;
        Messaging::ComponentId component;
        Route route;
    } cases[] = {{RoomServerObjectId, 9, Route::ToServer},
                 {member, RoomServerComponentId, Route::PassingForServer},
                 {member, 2, Route::ToRoom},
                 {stranger, RoomServerComponentId, Route::ToRoom}};
    for (const auto& [to, component, route] : cases) {
        const std::string frame = Frame(to, component, "{}");
        EXPECT_EQ(Rooms::RouteOf(AsBytes(frame).subspan(4), members, self), route) << to.ToString() << component;
    }
    const std::string frame = Frame(member, RoomServerComponentId, "");
    EXPECT_EQ(Rooms::RouteOf(AsBytes(frame).subspan(4), std::span<const Rooms::ClientState>(), self), Route::ToRoom)
        << "a sender in no room is heard by nobody, so it can pass for nobody";
    EXPECT_EQ(Rooms::RouteOf(AsBytes(frame).subspan(4, 9), members, self), Route::Unaddressed);
}

}  // namespace
}  // namespace Vorn::Testing
