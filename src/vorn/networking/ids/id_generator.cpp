/*
 * Makes network ids by hashing text with SHA-1: either a name as given, or a string of facts about
 * the machine, the thread and the moment, which goes through the same hash.
 */
#include "vorn/networking/ids/id_generator.h"

#include <fmt/core.h>
#include <unistd.h>

#include "vorn/engine/core/data/digest.h"
#include "vorn/engine/core/data/random.h"
#include "vorn/engine/core/system/clock.h"
#include "vorn/engine/core/system/system_info.h"

namespace Vorn::Messaging::IdGenerator {

NetworkId GenerateUnique() {
    using namespace SystemInfo;
    static const std::string machine = DeviceName() + UserName() + OperatingSystem();
    std::string facts = fmt::format("{}{}{}{}{}{}", machine, gettid(), TickCount(), RuntimeVersion(), WorkingSet(),
                                    SystemClock().LocalTime().count());
    for (int i = 0; i < 5; ++i) facts += fmt::format("{}", Random::Float());
    return GenerateFromName(facts);
}

NetworkId GenerateFromName(std::string_view name) {
    // Only the first 8 of the digest's 20 bytes count: 0 to 3 become `a`, 4 to 7 become `b`.
    return {Sha1(AsBytes(name)), 0};
}

}  // namespace Vorn::Messaging::IdGenerator
