/*
 * Keeps one point in time for a source: each wrong code moves it 6 s later, and the clock catches
 * up with it unaided, so that no timer has to refill anything. `MayLookUp` just reads and `Failed`
 * counts, so the first belongs before a lookup and the second after a wrong code. The map and the
 * list hold the same sources and change together.
 */
#include "vorn/server/join_code_guard.h"

#include <algorithm>
#include <bit>

#include <fmt/format.h>

#include "vorn/engine/core/system/log.h"

namespace Vorn::Server {

bool JoinCodeGuard::MayLookUp(const std::string& source, Clock::time_point now) const {
    const auto found = sources.find(source);
    return found == sources.end() || !IsUsedUp(found->second, now);
}

bool JoinCodeGuard::Failed(const std::string& source, Clock::time_point now) {
    Allowance& allowance = Remember(source);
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

/// Whether one more wrong code would take it beyond its allowance.
bool JoinCodeGuard::IsUsedUp(const Allowance& allowance, Clock::time_point now) {
    // Ten codes wrong at one instant put `whole` 60 s ahead: 60 + 6 is more than 60, so the next
    // must wait 6 s. After nine, 54 + 6 is not.
    return std::max(allowance.whole, now) + Regain - now > FreeFailures * Regain;
}

}  // namespace Vorn::Server
