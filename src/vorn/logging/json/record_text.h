#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Vorn::Logging::Json {

/// A log record as it goes into a file: the text of one JSON object, written again from its parsed value, compact,
/// with no white space or line break between tokens, so that a file holds one record on each line.
///
/// `sender` is the value of the record's top-level "sceneid", the id of the router whose context logged it, or empty.
/// A relayed message does not say who sent it, so this is the sender that the record claims.
struct CompactRecord {
    std::string text;
    std::string sender;
};

/// How deep a record may nest: the object itself is the first level.
inline constexpr std::size_t MostDepth = 32;

/// `Compact` throws `Engine::JsonError`, saying why, for a text that is not one JSON object, nests deeper than
/// `MostDepth`, has a key twice in one object, or a number that is not a finite double (a 5,000-digit one, or 1e999).
/// Integers that fit 64 bits are written as integers; other numbers as the shortest text that reads back as the same
/// double.
CompactRecord Compact(std::string_view text);

}  // namespace Vorn::Logging::Json
