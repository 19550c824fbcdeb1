#include "vorn/server/join_code_guard.h"

#include <algorithm>
#include <array>
#include <bit>

#include <arpa/inet.h>
#include <fmt/format.h>

#include "vorn/engine/core/system/log.h"

namespace Vorn::Server {

bool JoinCodeGuard::MayLookUp(const std::string& source, Clock::time_point now) const {
    const auto found = sources.find(KeyOf(source));
    return found == sources.end() || !IsUsedUp(found->second, now);
}

bool JoinCodeGuard::Failed(const std::string& source, Clock::time_point now) {
    Allowance& allowance = Remember(KeyOf(source));
    if (allowance.whole <= now) allowance.reported = false;
    allowance.whole = std::max(allowance.whole, now) + Regain;
    if (!IsUsedUp(allowance, now) || allowance.reported) return false;
    allowance.reported = true;
    return true;
}

/// Its allowance, made the most recent; a new one, in the place of the oldest if there is no room.
JoinCodeGuard::Allowance& JoinCodeGuard::Remember(std::string key) {
    if (const auto found = sources.find(key); found != sources.end()) {
        byLastFailure.splice(byLastFailure.end(), byLastFailure, found->second.place);
        return found->second;
    }
    if (sources.size() >= MostSources) {
        sources.erase(byLastFailure.front());
        byLastFailure.pop_front();
        if (const std::uint64_t count = ++forgotten; std::has_single_bit(count)) {
            Log::Warning(
                fmt::format("Wrong join codes have come from more than {} addresses: to remember new ones, "
                            "those that sent one longest ago are forgotten, {} so far",
                            MostSources, count));
        }
    }
    const auto place = byLastFailure.insert(byLastFailure.end(), key);
    return sources.emplace(std::move(key), Allowance{.place = place}).first->second;
}

std::string JoinCodeGuard::KeyOf(const std::string& source) {
    std::array<unsigned char, 16> address{};
    if (inet_pton(AF_INET6, source.c_str(), address.data()) != 1) return source;
    const bool mappedV4 = std::all_of(address.begin(), address.begin() + 10, [](auto byte) { return byte == 0; }) &&
                          address[10] == 0xFF && address[11] == 0xFF;
    if (mappedV4) return fmt::format("{}.{}.{}.{}", address[12], address[13], address[14], address[15]);
    return fmt::format("{:02x}/64", fmt::join(address.begin(), address.begin() + 8, ""));
}

/// Whether one more wrong code would take it beyond its allowance.
bool JoinCodeGuard::IsUsedUp(const Allowance& allowance, Clock::time_point now) {
    return std::max(allowance.whole, now) + Regain - now > FreeFailures * Regain;
}

}  // namespace Vorn::Server
