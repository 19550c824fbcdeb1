/*
 * Tests the building blocks of the network messages: ids and their text, ids derived from names,
 * the message header, pooled buffers, poses and length-prefixed frames. Many checks compare with
 * fixed values or bytes, because peers have to agree on them without asking each other. A change
 * that breaks one of these breaks the exchange with peers that still use the old form.
 */
#include <unordered_set>

#include "support/world_test.h"
#include "vorn/networking/ids/guids.h"
#include "vorn/networking/ids/id_generator.h"
#include "vorn/networking/messages/message_pool.h"
#include "vorn/networking/networking.h"
#include "vorn/networking/transports/io/frame.h"

namespace Vorn::Testing {

// Kept out of the unnamed namespace because its id is derived from its full name, which is
// compared with "Vorn.Testing.Undeclared" below.
struct Undeclared {};

namespace {

using namespace Messaging;
using namespace Networking;
using testing::ElementsAre;
using MessagesTest = WorldTest;

TEST_F(MessagesTest, AnIdsTextReadsBackWithItsHalvesExchanged) {
    // ToString writes the second half first, but Parse takes the first eight digits as the first
    // half. An id that goes through both therefore comes back with its halves swapped.
    EXPECT_EQ(NetworkId(1, 0xabcd).ToString(), "0000abcd-00000001");
    EXPECT_EQ(NetworkId::Parse("0000abcd-00000001"), NetworkId(0xabcd, 1));
    EXPECT_EQ(NetworkId::Parse(" A369-2643-7725-a971 "), NetworkId(0xa3692643, 0x7725a971));
    EXPECT_EQ(ToJson(NetworkId(1, 0xabcd)), R"({"a":1,"b":43981})");
    // One half other than zero makes an id true, but a zero second half keeps it from being valid.
    EXPECT_TRUE(NetworkId(5, 0) && !NetworkId(5, 0).Valid());

    EXPECT_EQ(NetworkId::Parse(std::nullopt), NetworkId());
    for (const std::string bad : {"", "xyz", "0x1", "+1", "10000000000000000"}) {
        // Dashes are dropped before the digits are read, so the message shows the text without the
        // one added here. The last case has 17 digits, one more than two halves can hold.
        EXPECT_EQ(NetworkId::Parse("-" + bad), NetworkId());
        EXPECT_THAT(log.Take(Log::Level::Exception), ElementsAre("Invalid Network Id Format " + bad));
    }
}

TEST_F(MessagesTest, IdsThatShareAHalfDoNotShareABucket) {
    // Peers choose the ids they send: those that a member makes alike in one half must not turn look-ups into walks.
    std::unordered_set<NetworkId> ids;
    // A hash of one half alone would put 10,000 of these ids into a single bucket.
    for (std::uint32_t i = 1; i <= 10'000; ++i) {
        ids.insert({7, i});
        ids.insert({i, 7});
    }
    std::size_t fullest = 0;
    for (std::size_t bucket = 0; bucket < ids.bucket_count(); ++bucket) {
        fullest = std::max(fullest, ids.bucket_size(bucket));
    }
    EXPECT_LE(fullest, 16U);
}

TEST_F(MessagesTest, DerivedIdsAreTheSameOnEveryPeer) {
    EXPECT_EQ(IdGenerator::GenerateFromName("abc"), NetworkId(0x363e99a9, 0x6a810647));
    EXPECT_EQ(Guids::Generate({}, "abc").ToString(), "79871db0-c668-5d97-bef4-26488c9c9223");
    // The pair is hashed as two little-endian floats: 1 is 00 00 80 3F and -2 is 00 00 00 C0. The
    // length is given because the text contains zero bytes.
    EXPECT_EQ(Guids::Generate({}, std::pair(1, -2)),
              Guids::Generate({}, std::string_view("\0\0\x80\x3F\0\0\0\xC0", 8)));
    EXPECT_EQ(GetPortableHashCode("Vorn.Avatars.ThreePointTrackedAvatar"), 17715);
    EXPECT_EQ(GetPortableHashCode("HandAnimation"), 28117);
    EXPECT_EQ(NetworkScene::GetComponentId<Undeclared>(), GetPortableHashCode("Vorn.Testing.Undeclared"));
    EXPECT_NE(NetworkId::Unique(), NetworkId::Unique());
}

struct Declared {
    using DeclaredId = NetworkComponentId<Declared, 42>;
};

struct Copycat {
    using DeclaredId = NetworkComponentId<Declared, 42>;
};

TEST_F(MessagesTest, ADeclaredComponentIdHoldsOnlyForItsOwnType) {
    EXPECT_EQ(NetworkScene::GetComponentId<Declared>(), 42);
    EXPECT_THAT([] { NetworkScene::GetComponentId<Copycat>(); },
                testing::ThrowsMessage<std::logic_error>(testing::HasSubstr("Did you copy the attribute")));
}

TEST_F(MessagesTest, TheHeaderIsLittleEndianAndARentedOneIsUnaddressed) {
    // The second round may get the buffer of the first back from the pool, and its old address
    // must not show through.
    for (int use = 0; use < 2; ++use) {
        auto message = ReferenceCountedSceneGraphMessage::Rent("é");
        EXPECT_EQ(message.ObjectId(), NetworkId());
        message.SetObjectId({0x04030201, 0x08070605});
        message.SetComponentId(0x0a09);
        // Four bytes for each half of the id and two for the component, lowest byte first, then
        // the text, in which é is c3 a9 in UTF-8.
        EXPECT_EQ(ToHex(message.Buffer()->Data()), "0102030405060708090ac3a9");
    }
}

TEST_F(MessagesTest, AMessageReturnsToItsPoolAtItsLastReleaseOnly) {
    MessageHandle survivor;
    {
        MessagePool pool;
        MessageHandle first = pool.Rent(100);
        MessageHandle second = first;
        // A plain reference that does not count as a use. It serves to try one release too many
        // and to recognise the message when it is rented again.
        ReferenceCountedMessage& message = *first;
        first = {};
        EXPECT_EQ(pool.RentedCount(), 1U);
        second = {};
        EXPECT_EQ(pool.RentedCount(), 0U);
        EXPECT_THAT([&] { message.Release(); }, testing::ThrowsMessage<std::logic_error>(
                                                    "Operation is not valid due to the current state of the object."));
        EXPECT_THROW(pool.Rent(-1), std::length_error);

        survivor = pool.Rent(AsBytes("outlives its pool"));
        // The same object is rented again, though for another size. The handle then outlives the
        // pool and must keep the message readable.
        EXPECT_EQ(&*survivor, &message);
    }
    EXPECT_EQ(survivor->ToString(), "outlives its pool");
}

TEST_F(MessagesTest, PosesTravelAsSevenFloatsAndBadOnesChangeNothing) {
    const TransformMessage pose({1, 2, -2}, Quaternion(1, 0, 0.5F, 0));
    EXPECT_EQ(ToJson(pose), R"({"position":{"x":1,"y":2,"z":-2},"rotation":{"x":0,"y":0.5,"z":0,"w":1}})");
    // One whole pose of 28 bytes and a second that lacks its last byte. The first is read, and the
    // second is left with a zero rotation instead of causing an error.
    Bytes payload(28 + 27);
    WritePoses({&pose, 1}, payload);
    EXPECT_EQ(ToHex(ByteView(payload).first(28)), "0000803f00000040000000c0000000000000003f000000000000803f");

    std::array<TransformMessage, 2> poses;
    ReadPoses(payload, poses);
    EXPECT_EQ(ToJson(poses[0]), ToJson(pose));
    EXPECT_EQ(poses[1].rotation, ZeroQuaternion);

    payload.assign(3 * 28, 0);
    // Three poses do not fit into two places, so the payload is refused as a whole.
    EXPECT_THROW(ReadPoses(payload, poses), std::length_error);
    payload.resize(2 * 28);
    for (const float absurd : {NAN, -3e38F}) {
        // Byte 52 is 28 + 6 * 4, the last float of the second pose. By then a reader that stores
        // as it goes would have overwritten the first pose with zeros, which the check after the
        // loop would show. The second value is finite but still too large to accept.
        WriteNumber<float>(payload, 52, absurd);
        EXPECT_THROW(ReadPoses(payload, poses), std::domain_error) << absurd;
    }
    EXPECT_EQ(ToJson(poses[0]), ToJson(pose));
}

TEST_F(MessagesTest, FramesAreReadWhereverTheStreamIsCut) {
    using namespace std::string_literals;
    // Each frame is a four-byte little-endian length and that many bytes. The middle one is empty
    // and still has to come out as a message.
    const std::string stream = "\3\0\0\0abc\0\0\0\0\1\0\0\0d"s;
    for (std::size_t piece = 1; piece <= stream.size(); ++piece) {
        // One reader lives through all pieces of a stream, as it has to remember a half-read
        // length or body. With pieces of 1 byte each length arrives in four parts, and with 16 the
        // whole stream comes at once, so Read is repeated until it yields nothing.
        FrameReader reader(MessagePool::Shared());
        std::vector<std::string> messages;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            ByteView input = AsBytes(std::string_view(stream).substr(at, piece));
            while (const auto message = reader.Read(input)) messages.push_back(message->ToString());
        }
        EXPECT_THAT(messages, ElementsAre("abc", "", "d")) << piece;
    }
}

}  // namespace
}  // namespace Vorn::Testing
