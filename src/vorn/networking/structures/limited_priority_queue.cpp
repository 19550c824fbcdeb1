/*
 * Ranks a priority by lowering its case before comparing, so "HIGH" gives 0, "Medium" 1 and
 * "urgent", like every unknown word, 2.
 */
#include "vorn/networking/structures/limited_priority_queue.h"

#include "vorn/engine/core/data/text.h"

namespace Vorn::Networking::Quenor::Structures {

int StringPriorityConverter::Convert(const std::optional<std::string_view>& priority) const {
    if (!priority) throw std::invalid_argument("Priority value should be set");
    const std::string word = ToLower(*priority);
    return word == "high" ? 0 : word == "medium" ? 1 : 2;
}

}  // namespace Vorn::Networking::Quenor::Structures
