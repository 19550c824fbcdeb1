#include "vorn/server/join_code_guard.h"

#include <algorithm>
#include <array>

#include <arpa/inet.h>
#include <fmt/format.h>

namespace Vorn::Server {
namespace {

/// The key under which addresses beyond `MostSources` share one allowance.
const std::string Crowd = "*";

}  // namespace

bool JoinCodeGuard::MayLookUp(const std::string& source, Clock::time_point now) const {
    const Allowance* allowance = Find(KeyOf(source));
    return !allowance || !IsUsedUp(*allowance, now);
}

bool JoinCodeGuard::Failed(const std::string& source, Clock::time_point now) {
    std::string key = KeyOf(source);
    if (!sources.contains(key) && sources.size() >= MostSources) {
        std::erase_if(sources, [now](const auto& entry) { return entry.second.whole <= now; });
        if (sources.size() >= MostSources) key = Crowd;
    }
    Allowance& allowance = sources[key];
    if (allowance.whole <= now) allowance.reported = false;
    allowance.whole = std::max(allowance.whole, now) + Regain;
    if (!IsUsedUp(allowance, now) || allowance.reported) return false;
    allowance.reported = true;
    return true;
}

std::string JoinCodeGuard::KeyOf(const std::string& source) {
    std::array<unsigned char, 16> address{};
    if (inet_pton(AF_INET6, source.c_str(), address.data()) != 1) return source;
    const bool mappedV4 = std::all_of(address.begin(), address.begin() + 10, [](auto byte) { return byte == 0; }) &&
                          address[10] == 0xFF && address[11] == 0xFF;
    if (mappedV4) return fmt::format("{}.{}.{}.{}", address[12], address[13], address[14], address[15]);
    return fmt::format("{:02x}/64", fmt::join(address.begin(), address.begin() + 8, ""));
}

const JoinCodeGuard::Allowance* JoinCodeGuard::Find(const std::string& key) const {
    if (const auto found = sources.find(key); found != sources.end()) return &found->second;
    if (sources.size() < MostSources) return nullptr;
    const auto crowd = sources.find(Crowd);
    return crowd != sources.end() ? &crowd->second : nullptr;
}

/// Whether one more wrong code would take it beyond its allowance.
bool JoinCodeGuard::IsUsedUp(const Allowance& allowance, Clock::time_point now) {
    return std::max(allowance.whole, now) + Regain - now > FreeFailures * Regain;
}

}  // namespace Vorn::Server
