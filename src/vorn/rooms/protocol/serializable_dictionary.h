#pragma once

#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Dictionaries {

/// A small map of strings that keeps its order, and notes when it has changed. An empty value means no entry.
class SerializableDictionary {
public:
    using Pair = std::pair<std::string, std::string>;

    /// Yields copies, by position, so the dictionary may change during a walk and the rest of the walk sees that.
    struct Iterator {
        const SerializableDictionary* dictionary;
        std::size_t index = 0;

        Pair operator*() const { return {dictionary->keys.at(index), dictionary->values.at(index)}; }
        void operator++() { ++index; }
        bool operator==(std::default_sentinel_t) const { return index >= dictionary->size(); }
    };

    SerializableDictionary() = default;

    /// Holds the pairs as they are given, repeated keys and empty values included.
    explicit SerializableDictionary(std::span<const Pair> pairs);

    std::optional<std::string> operator[](std::string_view key) const;

    /// The same pairs in the same order, whatever either has noted of its changes.
    bool operator==(const SerializableDictionary& other) const { return keys == other.keys && values == other.values; }

    /// Appends a new key, replaces the value of a known one, or with an empty value removes it.
    void Set(std::string_view key, std::string_view value);

    /// Whether anything has changed since the last call: of two readers, only the first sees a change.
    bool IsUpdated() { return std::exchange(isUpdated, false); }

    /// These `Set` each pair and return `IsUpdated()`. Keys that are not mentioned keep their values.
    bool Update(std::string_view key, std::string_view value);
    bool Update(std::span<const Pair> pairs);
    bool Update(const SerializableDictionary& other);

    std::size_t size() const { return keys.size(); }
    Iterator begin() const { return {this}; }
    std::default_sentinel_t end() const { return {}; }

    /// Refuses JSON whose lists do not pair up.
    void Validate() const;

private:
    std::vector<std::string> keys;
    std::vector<std::string> values;
    bool isUpdated = false;

    BOOST_DESCRIBE_CLASS(SerializableDictionary, (), (), (), (keys, values))
};

}  // namespace Vorn::Dictionaries
