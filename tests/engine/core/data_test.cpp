/*
 * Exercises the engine's data helpers and the parts that touch the machine. The JSON cases send
 * one recursive record through writing and reading, and compare exact text as well as exact
 * values. Digests, Base64, identifiers and random numbers are checked against fixed examples and
 * refused inputs. The machine cases run on a world with its own data directory and captured log.
 * Some of them redirect standard error or change the time zone for the whole process, so they must
 * put it back before they end.
 */
#include <unistd.h>

#include "support/world_test.h"
#include "vorn/engine/core/data/base64.h"
#include "vorn/engine/core/data/digest.h"
#include "vorn/engine/core/data/guid.h"
#include "vorn/engine/core/data/json.h"
#include "vorn/engine/core/data/random.h"
#include "vorn/engine/core/data/text.h"
#include "vorn/engine/core/system/application.h"
#include "vorn/engine/core/system/system_info.h"

namespace Vorn::Testing {
namespace {

// One byte wide, so 255 is the largest number that fits, and the refusal test can use 256 as the
// first that does not.
enum class Mood : std::uint8_t { Calm, Cross };

// Holds one member of each kind the JSON code has to handle here: text, integer, float, flag,
// enumeration, nested record and list.
struct Sample {
    std::string text;
    // Not zero by default, so that a member left alone can be told from one that was cleared.
    std::uint16_t count = 7;
    float amount = 0;
    bool flag = false;
    Mood mood = Mood::Calm;
    Vector3 place;
    // A vector may be declared with the type that is still being defined, which is what lets the
    // record contain itself.
    std::vector<Sample> more;

    // Compares floats exactly too, so a round trip that loses one bit fails.
    bool operator==(const Sample&) const = default;
};
// JSON sees the members through this list, not through the struct. A member added above but not
// here would be neither written nor read, and the order here is the one the expected text below
// follows.
BOOST_DESCRIBE_STRUCT(Sample, (), (text, count, amount, flag, mood, place, more))

TEST(JsonTest, ARecordIsWrittenCompactlyInOrderAndReadsBack) {
    // Quote, backslash, newline, a control character and a two-byte letter each take another path
    // through the escaping. 65535 is the highest count, and the inner braces make a list of one
    // default record.
    const Sample sample{"a\"\\\n\x01é", 65535, 0.1F, true, Mood::Cross, {1, -2.5F, 1e20F}, {{}}};
    const std::string text = ToJson(sample);
    // 0.1F must come out as 0.1 and not as 0.100000001: the fewest digits that still read back as
    // the same float.
    EXPECT_EQ(text, R"({"text":"a\"\\\n\u0001é","count":65535,"amount":0.1,"flag":true,"mood":1,)"
                    R"("place":{"x":1,"y":-2.5,"z":1e+20},"more":[{"text":"","count":7,"amount":0,"flag":false,)"
                    R"("mood":0,"place":{"x":0,"y":0,"z":0},"more":[]}]})");
    EXPECT_EQ(FromJson<Sample>(text), sample);
}

TEST(JsonTest, EveryFloatReadsBackExactly) {
    using Limits = std::numeric_limits<float>;
    std::vector floats{Limits::max(), Limits::lowest(), Limits::min(), Limits::denorm_min()};
    // 0x7F800000 is the bit pattern of infinity, so the loop stays among finite values. The step
    // gives about 21,000 of them, from zero through the denormals up to the largest.
    for (std::uint32_t bits = 0; bits < 0x7F800000; bits += 100'003) floats.push_back(std::bit_cast<float>(bits));
    EXPECT_EQ(FromJson<std::vector<float>>(ToJson(floats)), floats);
}

TEST(JsonTest, TheOutputIsValidWhateverTheRecordHolds) {
    // JSON has no notation for NaN or infinity, so both become null.
    EXPECT_EQ(ToJson(Vector3(NAN, INFINITY, 1)), R"({"x":null,"y":null,"z":1})");
    // Ill-formed UTF-8 is replaced, not passed on. A stray byte gives one mark, an overlong pair
    // two, an encoded surrogate three, and a sequence cut short gives one for both of its bytes.
    EXPECT_EQ(FromJson<Sample>(ToJson(Sample{"\xFF|\xC0\xAF|\xED\xA0\x80|\xE2\x82"})).text,
              "\uFFFD|\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD|\uFFFD");
}

TEST(JsonTest, ReadingOverARecordKeepsWhatIsMissingAndReplacesLists) {
    Sample sample{.text = "kept", .place = {1, 2, 3}, .more = {{}, {}}};
    // 1.0 is accepted for an integer because it has no fraction. Inside "place" only y changes,
    // while the list of two is replaced by a list of one instead of being merged with it.
    FromJsonOverwrite(R"( {"unknown": [1], "place": {"y": 9}, "more": [{"count": 1.0}]} )", sample);
    EXPECT_EQ(sample, (Sample{.text = "kept", .place = {1, 9, 3}, .more = {{.count = 1}}}));
}

TEST(JsonTest, ARefusalLeavesTheRecordAsItWas) {
    // The member is unknown and would be skipped, yet its nesting still counts: skipped values are
    // checked like the others.
    const std::string deep = R"("other":)" + std::string(1000, '[') + std::string(1000, ']');
    // Each entry is spliced in behind a valid "text", so the failure comes after something could
    // already have been stored. 1e39 is too large for a float but not for a double, 1e999 is too
    // large for both, and the entry with the extra braces leaves text behind the end of the
    // object.
    for (const std::string member :
         {R"("count":"1")", R"("count":65536)", R"("count":-1)", R"("count":1.5)", R"("count":1e300)", R"("mood":256)",
          R"("amount":1e39)", R"("amount":1e999)", R"("amount":null)", R"("amount":NaN)", R"("flag":1)",
          R"("place":[])", R"("more":{})", R"("more":[{"text":5}])", "\"other\":\"\xFF\"", R"("flag":true}{)",
          deep.c_str()}) {
        Sample sample{.text = "before"};
        EXPECT_THROW(FromJsonOverwrite(R"({"text":"after",)" + member + "}", sample), JsonError) << member;
        EXPECT_EQ(sample.text, "before");
    }
    for (const char* text : {"", "null", "[]", "5"}) EXPECT_THROW(FromJson<Sample>(text), JsonError) << text;
}

TEST(DataTest, DigestsMatchTheirStandardExamples) {
    EXPECT_EQ(ToHex(Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ToHex(Sha1(AsBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ToHex(Sha256(AsBytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(DataTest, Base64GoesBothWaysAndRefusesWhatIsNot) {
    // One, two and three or more bytes lead to two, one and no padding signs.
    for (const auto& [plain, coded] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(ToBase64(AsBytes(plain)), coded);
        // A line break at the end is tolerated.
        EXPECT_EQ(AsText(FromBase64(std::string(coded) + "\r\n")), plain);
    }
    // In turn: padding missing, padding too short, padding alone, padding in the middle, a foreign
    // character, and data after the padding.
    for (const char* text : {"Zg", "Zg=", "====", "Z=g=", "Zm9*", "Zg==Zg=="}) {
        EXPECT_THROW(FromBase64(text), std::invalid_argument) << text;
    }
}

TEST(DataTest, GuidsReadInEveryFormAndKeepTheirMemoryOrder) {
    const std::string text = "00112233-4455-6677-8899-aabbccddeeff";
    // The first three groups are stored with their lowest byte first, so 00112233 becomes 33 22 11
    // 00. The last two groups keep the order in which they are written.
    EXPECT_EQ(ToHex(Guid::Parse(text)->bytes), "33221100554477668899aabbccddeeff");
    for (const std::string& form :
         {"{" + ToUpper(text) + "}", "(" + text + ")", ToLower("00112233445566778899AABBCCDDEEFF")}) {
        EXPECT_EQ(Guid::Parse(form).value().ToString(), text);
    }
    // In turn: nothing, brackets that do not match, a digit too many, the right length without
    // hyphens, and letters that are not hexadecimal.
    for (const std::string& bad :
         {std::string(), "{" + text + ")", text + "0", std::string(36, '0'), std::string(32, 'g')}) {
        EXPECT_FALSE(Guid::Parse(bad)) << bad;
    }
    // The fixed 4 is the version of a random identifier, and 8, 9, a or b carries its variant
    // bits.
    EXPECT_THAT(Guid::New().ToString(), testing::MatchesRegex(".{8}-.{4}-4.{3}-[89ab].{3}-.{12}"));
    EXPECT_NE(Guid::New(), Guid::New());
}

TEST(DataTest, RandomIntegersCoverTheirHalfOpenRange) {
    std::set<int> seen;
    // The upper bound is excluded. With three possible values, a thousand draws practically cannot
    // miss one.
    for (int i = 0; i < 1000; ++i) seen.insert(Random::Integer(-1, 2));
    EXPECT_THAT(seen, testing::ElementsAre(-1, 0, 1));
}

using MachineTest = WorldTest;

TEST_F(MachineTest, SettingsLastAndADamagedFileGivesDefaults) {
    Settings& settings = world.App().GetSettings();
    // A second object on the same file stands for another running program. Each must see what the
    // other wrote, and neither may lose the other's entries when it saves.
    Settings otherProgram(dataDirectory / "settings.json");
    settings.Set("name", "Ada");
    otherProgram.Set("skin", "3");
    settings.Set("name", "Grace");
    EXPECT_EQ(otherProgram.Get("name"), "Grace");
    EXPECT_EQ(settings.Get("skin"), "3");
    settings.Delete("skin");
    EXPECT_FALSE(otherProgram.Get("skin"));

    // Cut off in the middle of a key, as an interrupted write would leave it.
    WriteFile(dataDirectory / "settings.json", R"({"entries":[{"key":"na)");
    EXPECT_FALSE(settings.Get("name"));
    settings.Set("name", "Ada");
    EXPECT_EQ(settings.Get("name"), "Ada");
    // One warning for the damaged file, although it was both read and set in between.
    EXPECT_THAT(log.Take(Log::Level::Warning), testing::ElementsAre(testing::HasSubstr("damaged")));

    // A file that cannot be written is said once, with what that costs, however often it is set.
    Settings unwritable("/dev/null/settings.json");
    // Ends the warning's sentence after "so", and has to be given before the first failing Set,
    // since the warning comes just once.
    unwritable.SetUnsavedConsequence("nobody keeps a name");
    unwritable.Set("name", "Ada");
    unwritable.Set("skin", "3");
    EXPECT_THAT(log.Take(Log::Level::Warning),
                testing::ElementsAre("The settings could not be saved to /dev/null/settings.json: Not a directory, so "
                                     "nobody keeps a name."));
}

TEST_F(MachineTest, TheDeviceIdentifierIsStableAndNotTheMachinesOwn) {
    EXPECT_EQ(SystemInfo::DeviceUniqueIdentifier(), SystemInfo::DeviceUniqueIdentifier());
    // The file ends with a line break; untrimmed, the two would differ for that reason alone.
    EXPECT_NE(SystemInfo::DeviceUniqueIdentifier(), Trim(ReadFile("/etc/machine-id")));
}

TEST_F(MachineTest, LocalTimeCountsTicksFromTheYearOneInTheLocalZone) {
    // POSIX counts these offsets westwards, so -2 means two hours ahead of universal time.
    setenv("TZ", "TEST-2", 1);
    tzset();
    Ticks local{};
    std::thread([&local] { local = SystemClock().LocalTime(); }).join();
    const auto universal = std::chrono::system_clock::now().time_since_epoch();
    unsetenv("TZ");
    tzset();
    // The constant is the number of ticks from the year one to the Unix epoch, where the system
    // clock starts. Rounding to hours absorbs the moment that passes between the two readings.
    EXPECT_EQ(std::chrono::round<std::chrono::hours>(local - Ticks(621'355'968'000'000'000) - universal), 2h);
}

TEST_F(MachineTest, APeersTextCannotSteerTheConsole) {
    testing::internal::CaptureStderr();
    // The escape character is replaced, the second line is indented so that it cannot pass for an
    // entry of its own, and the braces must survive as plain text.
    Log::WriteToConsole(Log::Level::Warning, "a\x1b[2J\nb{}" + std::string(100'000, 'c'));
    // Marks that turn the text around, characters of no width, separators of lines and paragraphs, tags, fillers
    // that show nothing and the other format controls.
    const std::string hidden =
        "\u202E\u202A\u2066\u2069\u200E\u200F\u061C\u200B\u200D\u2060\uFEFF\u2028\u2029\u0085\u00AD\u2061\u2064"
        "\u180E\u3164\u115F\u1160\uFFA0\u0600\uFFF9\U000E0001\U000E0041\U000E007F\U0001D173\U000110BD";
    Log::WriteToConsole(Log::Level::Warning, "<" + hidden + ">");
    // Letters next to them stay.
    Log::WriteToConsole(Log::Level::Warning, "[\u00AC\u2027\u2030\u3163\u3165\uFFA1\u1161\U0001F600]");
    // Entries are written by way of a queue, so they have to be flushed before the capture ends.
    ASSERT_TRUE(Log::Flush());
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_THAT(written, testing::HasSubstr("a\uFFFD[2J\n    b{}c"));
    std::string replaced;
    // One mark for each of the 29 characters above, not for each of their bytes.
    for (int i = 0; i < 29; ++i) replaced += "\uFFFD";
    EXPECT_THAT(written, testing::HasSubstr("<" + replaced + ">"));
    EXPECT_THAT(written, testing::HasSubstr("[\u00AC\u2027\u2030\u3163\u3165\uFFA1\u1161\U0001F600]"));
    // Holds for the three entries together, so the hundred thousand letters must have been cut.
    EXPECT_LT(written.size(), 3200U);
}

TEST_F(MachineTest, AConsoleThatNobodyReadsCostsLinesButNeverAWait) {
    // Standard error is a pipe that nobody reads for now, and it holds only 64 KiB.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const int error = dup(STDERR_FILENO);
    dup2(ends[1], STDERR_FILENO);
    // Standard error is now the pipe's one writing end. Were this copy left open, the reader would
    // never see the end of the pipe.
    close(ends[1]);

    // Four megabytes of entries are taken at once; what the queue cannot hold is dropped.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4000; ++i) Log::WriteToConsole(Log::Level::Information, std::string(1000, 'x'));
    const auto taken = std::chrono::steady_clock::now() - start;
    // Nobody empties the pipe, so the flush must give up after its time and say so.
    EXPECT_FALSE(Log::Flush(100ms));

    // Once someone reads, the rest comes, and then a line that says how many were dropped.
    std::string written;
    std::thread reader([&] {
        std::array<char, 1 << 16> buffer{};
        for (ssize_t count; (count = read(ends[0], buffer.data(), buffer.size())) > 0;)
            written.append(buffer.data(), count);
    });
    EXPECT_TRUE(Log::Flush(Patience));
    // Putting the old standard error back closes the last writing end, which ends the reader's
    // loop. It has to come after the flush, or the queued lines would go elsewhere, and before the
    // join, or the join would wait forever.
    dup2(error, STDERR_FILENO);
    close(error);
    reader.join();
    close(ends[0]);
    EXPECT_LT(taken, 1s);
    const std::size_t lines = std::ranges::count(written, '\n');
    EXPECT_GT(lines, 900U);
    EXPECT_LT(lines, 2000U);  // The queue's megabyte, and what the writer had taken before the pipe was full.
    EXPECT_TRUE(written.ends_with(" log entries were dropped, since the log's output did not keep up with them.\n"));
}

}  // namespace
}  // namespace Vorn::Testing
