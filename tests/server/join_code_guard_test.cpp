#include "vorn/server/join_code_guard.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "vorn/server/source_key.h"

namespace Vorn::Server {
namespace {

using namespace std::chrono_literals;

TEST(JoinCodeGuardTest, AFullTableForgetsItsOldestSourcesAndNeverRefusesOneThatSentNoWrongCode) {
    Testing::LogCapture log;
    JoinCodeGuard guard;
    const JoinCodeGuard::Clock::time_point start{};
    const auto address = [](std::size_t index) {
        return fmt::format("127.{}.{}.{}", index >> 16 & 0xFF, index >> 8 & 0xFF, index & 0xFF);
    };
    // Each of more sources than it remembers uses up its allowance, one after the other, with no time between.
    constexpr std::size_t Sources = JoinCodeGuard::MostSources + 100;
    for (std::size_t index = 0; index < Sources; ++index) {
        for (int attempt = 0; attempt <= JoinCodeGuard::FreeFailures; ++attempt) guard.Failed(address(index), start);
    }
    EXPECT_EQ(guard.Count(), JoinCodeGuard::MostSources);
    EXPECT_TRUE(guard.MayLookUp("127.0.0.1", start)) << "never sent a wrong code";
    EXPECT_TRUE(guard.MayLookUp(address(0), start)) << "the oldest are forgotten";
    EXPECT_FALSE(guard.MayLookUp(address(Sources - 1), start)) << "the latest are remembered";
    EXPECT_FALSE(guard.MayLookUp(address(100), start));

    // A source that comes back is the latest again, so it outlives those that stayed away.
    guard.Failed(address(100), start);
    for (std::size_t index = 0; index < 100; ++index)
        guard.Failed(fmt::format("10.0.{}.{}", index / 256, index % 256), start);
    EXPECT_FALSE(guard.MayLookUp(address(100), start));
    EXPECT_TRUE(guard.MayLookUp(address(101), start));

    // A line at the first source forgotten and at each power of two: 200 forgotten in all.
    EXPECT_EQ(log.Count("those that sent one longest ago are forgotten"), 8);
}

TEST(JoinCodeGuardTest, AnIpv6SourceCountsByItsPrefixAndAMappedIpv4OneAsItsAddress) {
    JoinCodeGuard guard;
    const JoinCodeGuard::Clock::time_point start{};
    for (int attempt = 0; attempt <= JoinCodeGuard::FreeFailures; ++attempt) {
        guard.Failed(SourceKey(fmt::format("2001:db8:1:2::{:x}", attempt + 1)), start);
        guard.Failed(SourceKey("::ffff:192.0.2.7"), start);
    }
    EXPECT_FALSE(guard.MayLookUp(SourceKey("2001:db8:1:2:ffff::1"), start));
    EXPECT_TRUE(guard.MayLookUp(SourceKey("2001:db8:1:3::1"), start));
    EXPECT_FALSE(guard.MayLookUp(SourceKey("192.0.2.7"), start));
    EXPECT_TRUE(
        guard.MayLookUp(SourceKey("2001:db8:1:2::1"), start + JoinCodeGuard::Regain * JoinCodeGuard::FreeFailures));
    EXPECT_EQ(SourceKey("not an address"), "not an address");
}

}  // namespace
}  // namespace Vorn::Server
