#include "vorn/engine/core/system/counted_log.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace Vorn::Testing {
namespace {

using Engine::CountedLog;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

TEST(CountedLogTest, ASendersFirstLinesAreWrittenThenPowersOfTwoWithTheirCountAndTheRestIsSaidWhenQuiet) {
    LogCapture log;
    CountedLog road("test lines");
    int made = 0;
    for (int i = 1; i <= 100; ++i) {
        road.Write(Log::Level::Warning, "mallory", i * 0.01, [&] { return fmt::format("line {}", ++made); });
    }
    // The first eight, then the 16th, 32nd and 64th, with their number; the others are not even formatted.
    const auto written = log.Take(Log::Level::Warning);
    ASSERT_THAT(written, SizeIs(11));
    EXPECT_EQ(made, 11);
    EXPECT_EQ(written[7], "line 8");
    EXPECT_THAT(written[8], HasSubstr("line 9 (16 of test lines from \"mallory\" so far"));
    EXPECT_THAT(written[10], HasSubstr("line 11 (64 of test lines"));

    // Not yet quiet, then quiet: the 36 after the 64th are said, and the sender starts afresh.
    road.SayQuiet(1 + CountedLog::QuietSeconds - 0.1);
    EXPECT_THAT(log.Take(Log::Level::Warning), IsEmpty());
    road.SayQuiet(1 + CountedLog::QuietSeconds);
    EXPECT_THAT(log.Take(Log::Level::Warning),
                ElementsAre("36 more of test lines from \"mallory\" were counted and not written, 100 in all."));
    road.Write(Log::Level::Warning, "mallory", 7, "again");
    EXPECT_THAT(log.Take(Log::Level::Warning), ElementsAre("again"));
}

TEST(CountedLogTest, ASenderThatGoesOrALogThatIsDestroyedSaysItsCountAndOneWithNothingCountedSaysNothing) {
    LogCapture log;
    {
        CountedLog road("test lines");
        for (int i = 0; i < 10; ++i) {
            road.Write(Log::Level::Information, "ann", 0, "from ann");
            road.Write(Log::Level::Information, "bob", 0, "from bob");
        }
        road.Write(Log::Level::Information, "carol", 0, "from carol");
        log.Take(Log::Level::Information);
        road.SayNow("ann");
        road.SayNow("ann");
        road.SayNow("nobody");
        EXPECT_THAT(log.Take(Log::Level::Information), ElementsAre(HasSubstr("2 more of test lines from \"ann\"")));
        // Gone, it still holds its place until it is quiet, so that comings and goings under new names stay bounded.
        EXPECT_EQ(road.Senders(), 3U);
    }
    EXPECT_THAT(log.Take(Log::Level::Information), ElementsAre(HasSubstr("2 more of test lines from \"bob\"")));
}

TEST(CountedLogTest, SendersBeyondTheBoundShareOneCountUntilThoseToldApartGoQuiet) {
    LogCapture log;
    CountedLog road("test lines");
    // A forger under a thousand names, ten lines each: eight names are told apart, and all the others share one count.
    const auto flood = [&](double now) {
        for (int name = 0; name < 1000; ++name) {
            for (int i = 0; i < 10; ++i) road.Write(Log::Level::Warning, fmt::format("name {}", name), now, "line");
        }
    };
    flood(0);
    EXPECT_EQ(road.Senders(), CountedLog::MostSenders);
    // 8 names x 8 lines; the others: 8 lines and 16th, 32nd, ... 8192nd.
    EXPECT_THAT(log.Take(Log::Level::Warning), SizeIs(8 * 8 + 8 + 10));
    road.SayQuiet(CountedLog::QuietSeconds);
    const auto said = log.Take(Log::Level::Warning);
    ASSERT_THAT(said, SizeIs(9));
    EXPECT_EQ(said.back(),
              "1728 more of test lines from senders beyond the 8 told apart were counted and not written, "
              "9920 in all.");
    // Quiet, they are forgotten, and the next names are told apart.
    flood(10);
    EXPECT_THAT(log.Take(Log::Level::Warning), SizeIs(8 * 8 + 8 + 10));
}

}  // namespace
}  // namespace Vorn::Testing
