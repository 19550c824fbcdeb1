/*
 * Checks a log record and writes it again in one pass, without building a tree of values. The
 * parser calls the handler for each token, and the handler appends the compact text while it keeps
 * track of nesting, repeated keys and the sender. `Compact` runs the parser over the whole text
 * and turns any failure into an exception, so a caller never sees a half-written record.
 */
#include "vorn/logging/json/record_text.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include <boost/json/basic_parser_impl.hpp>
#include <fmt/core.h>

#include "vorn/engine/core/data/json.h"

namespace Vorn::Logging::Json {
namespace {

using boost::json::error_code;
using Engine::JsonError;

/// Writes each value as the parser meets it. Each call returns true to go on, or false with a refusal.
class Rewriter {
public:
    // The parser takes these limits from its handler. The largest value leaves sizes unbounded, so
    // that depth is the only limit set here.
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);

    CompactRecord record;
    std::string refusal;  ///< Why the parser was stopped.

    bool on_document_begin(error_code&) { return true; }
    bool on_document_end(error_code&) { return true; }

    bool on_object_begin(error_code&) {
        BeginValue();
        record.text += '{';
        levels.push_back({.object = true});
        return true;
    }
    bool on_object_end(std::size_t, error_code&) {
        levels.pop_back();
        record.text += '}';
        return true;
    }
    bool on_array_begin(error_code&) {
        BeginValue();
        record.text += '[';
        levels.push_back({.object = false});
        return true;
    }
    bool on_array_end(std::size_t, error_code&) {
        levels.pop_back();
        record.text += ']';
        return true;
    }

    // The parser may deliver a key in several parts. They gather in `piece` until `on_key` brings
    // the last one; strings use the same buffer, so both must leave it empty.
    bool on_key_part(std::string_view part, std::size_t, error_code&) {
        piece += part;
        return true;
    }
    bool on_key(std::string_view part, std::size_t, error_code& error) {
        piece += part;
        Level& level = levels.back();
        if (!level.keys.insert(piece).second) {
            return Refuse(error, fmt::format("a log record has the key \"{:.64}\" twice", piece));
        }
        if (level.count++ > 0) record.text += ',';
        // One open level means the outermost object, so a "sceneid" further in does not name the
        // sender.
        senderNext = levels.size() == 1 && piece == "sceneid";
        Engine::AppendJsonString(record.text, piece);
        record.text += ':';
        piece.clear();
        return true;
    }

    bool on_string_part(std::string_view part, std::size_t, error_code&) {
        piece += part;
        return true;
    }
    bool on_string(std::string_view part, std::size_t, error_code&) {
        piece += part;
        // This must come before `BeginValue`, which clears the flag. A "sceneid" that is not a
        // string leaves the sender empty.
        if (senderNext) record.sender = piece;
        BeginValue();
        Engine::AppendJsonString(record.text, piece);
        piece.clear();
        return true;
    }

    // The digits as sent are not kept, because the number is written again from its parsed value:
    // 1.50 becomes 1.5.
    bool on_number_part(std::string_view, error_code&) { return true; }
    bool on_int64(std::int64_t value, std::string_view, error_code&) {
        BeginValue();
        Engine::AppendJsonNumber(record.text, value);
        return true;
    }
    // Called for integers too large for a signed 64-bit number, which would otherwise lose digits
    // as doubles.
    bool on_uint64(std::uint64_t value, std::string_view, error_code&) {
        BeginValue();
        Engine::AppendJsonNumber(record.text, value);
        return true;
    }
    bool on_double(double value, std::string_view, error_code& error) {
        if (!std::isfinite(value)) return Refuse(error, "a log record has a number that is not a finite double");
        BeginValue();
        Engine::AppendJsonNumber(record.text, value);
        return true;
    }
    bool on_bool(bool value, error_code&) {
        BeginValue();
        record.text += value ? "true" : "false";
        return true;
    }
    bool on_null(error_code&) {
        BeginValue();
        record.text += "null";
        return true;
    }

    bool on_comment_part(std::string_view, error_code&) { return true; }
    bool on_comment(std::string_view, error_code&) { return true; }

private:
    // An object or array that is still open. `count` is the number of members or elements begun in
    // it, and `keys` is used by objects alone.
    struct Level {
        bool object = false;
        std::size_t count = 0;
        std::unordered_set<std::string> keys;
    };

    /// An array's elements are separated here; an object's members at their keys.
    void BeginValue() {
        senderNext = false;
        // Runs before a nested value opens its own level, so the comma belongs to the array around
        // it. In [1,[2]] the inner bracket finds a count of 1 and puts the comma before itself.
        if (!levels.empty() && !levels.back().object && levels.back().count++ > 0) record.text += ',';
    }

    bool Refuse(error_code& error, std::string why) {
        refusal = std::move(why);
        // The parser needs an error code to stop with. `Compact` looks at `refusal` first, so the
        // exception carries that reason and not a general syntax error.
        error = boost::json::error::syntax;
        return false;
    }

    std::vector<Level> levels;
    std::string piece;
    bool senderNext = false;  ///< The value that comes next is that of the top-level "sceneid".
};

}  // namespace

CompactRecord Compact(std::string_view text) {
    boost::json::parse_options options;
    options.max_depth = MostDepth;
    boost::json::basic_parser<Rewriter> parser(options);
    error_code error;
    // The first argument says that no more text will follow, which makes a record that is cut
    // short an error.
    const std::size_t read = parser.write_some(false, text.data(), text.size(), error);
    if (!parser.handler().refusal.empty()) throw JsonError(parser.handler().refusal);
    if (error) throw JsonError(fmt::format("a log record is not JSON: {}", error.message()));
    // The parser stops after the first complete value, so for {} {} it reads less than the whole
    // text.
    if (read != text.size()) throw JsonError("a log record is one JSON object, with nothing after it");
    CompactRecord& record = parser.handler().record;
    if (!record.text.starts_with('{')) throw JsonError("a log record is one JSON object");
    return std::move(record);
}

}  // namespace Vorn::Logging::Json
