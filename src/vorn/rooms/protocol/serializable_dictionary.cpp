/*
 * Keeps keys and values in two parallel lists, so an entry's value is found at the position of its
 * key. A change made through `Set` or the merging `Update` raises one flag, which `IsUpdated`
 * reads and clears; the `Update` calls therefore also report changes that earlier `Set` calls left
 * unread.
 */
#include "vorn/rooms/protocol/serializable_dictionary.h"

#include <algorithm>
#include <list>
#include <map>

#include "vorn/engine/core/data/json.h"

namespace Vorn::Dictionaries {

SerializableDictionary::SerializableDictionary(std::span<const Pair> pairs) {
    for (const auto& [key, value] : pairs) {
        keys.push_back(key);
        values.push_back(value);
    }
}

std::optional<std::string> SerializableDictionary::operator[](std::string_view key) const {
    const auto found = std::ranges::find(keys, key);
    return found != keys.end() ? std::optional(values[found - keys.begin()]) : std::nullopt;
}

void SerializableDictionary::Set(std::string_view key, std::string_view value) {
    const auto found = std::ranges::find(keys, key);
    const auto held = values.begin() + (found - keys.begin());
    if (found == keys.end()) {
        if (value.empty()) return;
        keys.emplace_back(key);
        values.emplace_back(value);
    } else if (value.empty()) {
        keys.erase(found);
        values.erase(held);
    } else {
        // Writing the value already held leaves the flag down, so it does not count as a change.
        if (*held == value) return;
        *held = value;
    }
    isUpdated = true;
}

bool SerializableDictionary::Update(std::string_view key, std::string_view value) {
    Set(key, value);
    return IsUpdated();
}

bool SerializableDictionary::Update(std::span<const Pair> pairs) {
    return Update(SerializableDictionary(pairs));
}

bool SerializableDictionary::Update(const SerializableDictionary& other) {
    // Through an index, since a peer's record can hold a hundred thousand keys, and `Set` searches them all.
    std::list<Pair> pairs;
    // The keys are views into the strings of the list, whose nodes stay put as others come and go.
    // Equal keys keep their insertion order, so `lower_bound` finds the first of them, as `Set`
    // does.
    std::multimap<std::string_view, std::list<Pair>::iterator> index;
    const auto append = [&](Pair pair) {
        const auto added = pairs.insert(pairs.end(), std::move(pair));
        index.emplace(added->first, added);
    };
    for (Pair pair : *this) append(std::move(pair));

    for (Pair pair : other) {
        const auto found = index.lower_bound(pair.first);
        if (found == index.end() || found->first != pair.first) {
            if (pair.second.empty()) continue;
            append(std::move(pair));
        } else if (pair.second.empty()) {
            // Taken out of the index first, since its key views the string that the erase
            // destroys.
            pairs.erase(index.extract(found).mapped());
        } else if (std::exchange(found->second->second, pair.second) == pair.second) {
            continue;
        }
        isUpdated = true;
    }
    // Read before the assignment, which brings in a fresh dictionary's lowered flag. With {a:1,
    // b:2} held, an update of {b:"", c:3} leaves {a:1, c:3} and returns true.
    const bool changed = IsUpdated();
    *this = SerializableDictionary(std::vector(pairs.begin(), pairs.end()));
    return changed;
}

void SerializableDictionary::Validate() const {
    if (keys.size() != values.size()) throw JsonError("JSON parse error: expected as many values as keys.");
}

}  // namespace Vorn::Dictionaries
