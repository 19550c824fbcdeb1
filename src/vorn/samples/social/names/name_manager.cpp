/*
 * Makes up, loads and publishes the user's display name. An automatic name is chosen on the first
 * frame and goes through `SetName`, as a typed one does, which writes it to the local peer and, if
 * names persist, to the settings.
 */
#include "vorn/samples/social/names/name_manager.h"

#include "vorn/engine/core/data/random.h"
#include "vorn/engine/core/system/application.h"
#include "vorn/samples/social/display_name_key.h"
#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples::Social {

std::string NameManager::GenerateName() const {
    std::string name;
    std::string_view separator;
    for (const auto& [words] : nameComponents) {
        if (words.empty()) continue;
        // The exchange yields nothing for the first word and the delimiter from then on, so a
        // skipped list leaves no stray delimiter: "Red", an empty list and "Fox" give "Red Fox".
        name += std::exchange(separator, delimiter);
        name += words[Random::Integer(0, static_cast<int>(words.size()))];
    }
    return name;
}

std::string NameManager::LoadPersistentName() {
    return World::Current().App().GetSettings().Get(DisplayNameKey).value_or("");
}

void NameManager::SetName(std::string_view name) const {
    if (!roomClient) return ReportMissing(*this, "RoomClient");
    roomClient->Me().Set(DisplayNameKey, name);
    if (persistName) World::Current().App().GetSettings().Set(DisplayNameKey, name);
}

void NameManager::OnFirstFrame() {
    if (!autoName) return;
    const std::string stored = persistName ? LoadPersistentName() : std::string();
    // An empty stored name counts as none, so a new one is generated.
    SetName(stored.empty() ? GenerateName() : stored);
}

}  // namespace Vorn::Samples::Social
