/*
 * Reads JSON through Boost.JSON and writes its strings and numbers. A parse builds the whole tree
 * and then hands its root to a callback; accessors that fetch a value check its kind, and report a
 * mismatch through one helper. Views are bare pointers into that tree, so neither they nor the
 * string views taken from them may outlive the callback. The writing functions keep no state and
 * append to the caller's string.
 */
#include "vorn/engine/core/data/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/stream_parser.hpp>
#include <fmt/core.h>

#include "vorn/engine/core/data/text.h"

namespace Vorn::Engine {
namespace {

// The header holds nodes as `const void*`, which keeps Boost.JSON out of it. Whatever is given to
// the constructor must therefore point to a `boost::json::value`.
const boost::json::value& Node(const void* node) {
    return *static_cast<const boost::json::value*>(node);
}

[[noreturn]] void ThrowExpected(std::string_view wanted) {
    throw JsonError(fmt::format("JSON parse error: expected {}.", wanted));
}

template <class T>
const T& Expect(const T* found, std::string_view wanted) {
    if (!found) ThrowExpected(wanted);
    return *found;
}

// Accepts a number by its value, not its spelling: 1e3 is parsed as a double and still reads as
// 1000, while 2.5 fails because the conversion is not exact. Doubles beyond 2^53 are refused even
// where the range would allow them, as neighbouring whole numbers can no longer be told apart
// there.
template <class Integer>
Integer IntegerWithin(const boost::json::value& value, Integer min, Integer max) {
    // Only a double needs a look first: converting one that is out of range is undefined.
    constexpr double largestExactDouble = 0x1p53;
    const double* real = value.if_double();
    const bool convertible = !real || (std::abs(*real) <= largestExactDouble && *real >= static_cast<double>(min));

    boost::json::error_code error;
    const auto number = convertible ? value.to_number<Integer>(error) : Integer{};
    if (!convertible || error || number < min || number > max) {
        ThrowExpected(fmt::format("a whole number from {} to {}", min, max));
    }
    return number;
}

// Must be given the caller's own type. The float 0.1 gives "0.1", but widened to double first it
// would give 0.10000000149011612.
template <class Number>
void AppendDigits(std::string& out, Number value) {
    if constexpr (std::floating_point<Number>) {
        if (!std::isfinite(value)) {
            out += "null";
            return;
        }
    }
    // Room for the longest results: 24 characters for a double, 20 for a 64-bit integer.
    char digits[32];
    out += std::string_view(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
}

/// How many bytes at the start of `text` stand for themselves in a JSON string.
std::size_t PlainLength(std::string_view text) {
    // Bytes from 0x80 up are left out of the table, so that they go through `TakeCodePoint`, which
    // replaces what is not valid UTF-8.
    static constexpr auto plain = [] {
        std::array<bool, 256> table{};
        for (int c = 0x20; c < 0x80; ++c) table[c] = c != '"' && c != '\\';
        return table;
    }();
    std::size_t length = 0;
    while (length < text.size() && plain[static_cast<unsigned char>(text[length])]) ++length;
    return length;
}

void AppendEscaped(std::string& out, char32_t character) {
    switch (character) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (character < 0x20) {
                out += fmt::format("\\u{:04x}", static_cast<unsigned>(character));
            } else {
                // From 0x80 up a character is written as UTF-8, not as an escape.
                AppendCodePoint(out, character);
            }
    }
}

/// Where a text that is not JSON goes wrong, as a person editing it counts: lines and columns from 1. Worked out only
/// once parsing has failed, so that reading what is JSON costs nothing for it.
std::string PlaceOfError(std::string_view text) {
    boost::json::stream_parser parser;
    boost::json::error_code error;
    std::size_t read = parser.write_some(text.data(), text.size(), error);
    if (!error) read = text.size();  // The text stops short of a whole value.
    const std::string_view before = text.substr(0, read);
    const std::size_t lineStart = before.rfind('\n') + 1;  // 0 when there is none.
    return fmt::format("line {}, column {}", std::ranges::count(before, '\n') + 1, read - lineStart + 1);
}

}  // namespace

void JsonValue::Parse(std::string_view text, const std::function<void(JsonValue)>& read) {
    unsigned char arena[4096];  // Enough for the messages of every frame to be read without allocating.
    // The tree takes its memory from here first and from the heap once this is full. `root` is
    // declared after `memory`, so it is destroyed before it.
    boost::json::monotonic_resource memory(arena);
    boost::json::error_code error;
    const boost::json::value root = boost::json::parse(text, error, &memory);
    if (error) throw JsonError(fmt::format("JSON parse error at {}: {}.", PlaceOfError(text), error.message()));
    read(JsonValue(&root));
}

bool JsonValue::IsNull() const {
    return Node(node).is_null();
}

bool JsonValue::IsObject() const {
    return Node(node).is_object();
}

bool JsonValue::AsBool() const {
    return Expect(Node(node).if_bool(), "true or false");
}

std::int64_t JsonValue::AsSigned(std::int64_t min, std::int64_t max) const {
    return IntegerWithin(Node(node), min, max);
}

std::uint64_t JsonValue::AsUnsigned(std::uint64_t max) const {
    return IntegerWithin(Node(node), std::uint64_t{0}, max);
}

float JsonValue::AsFloat() const {
    // The shortest text of the largest float lies a little above it; only from here on does rounding overflow.
    constexpr double overflow = 0x1.ffffffp127;
    constexpr double largest = std::numeric_limits<float>::max();
    const double number = AsDouble();
    if (std::abs(number) >= overflow) ThrowExpected("a number that fits a float");
    // 3.4028235e38, the shortest text of the largest float, is slightly more than that float as a
    // double; the clamp brings it down before the conversion.
    return static_cast<float>(std::clamp(number, -largest, largest));
}

double JsonValue::AsDouble() const {
    boost::json::error_code error;
    // Integers convert as well, so a field of type double accepts 3 as well as 3.0.
    const auto number = Node(node).to_number<double>(error);
    if (error || !std::isfinite(number)) ThrowExpected("a finite number");
    return number;
}

std::string_view JsonValue::AsString() const {
    return Expect(Node(node).if_string(), "a string");
}

// A missing member is an empty result, but asking a value that is not an object throws.
std::optional<JsonValue> JsonValue::Member(std::string_view name) const {
    const auto* member = Expect(Node(node).if_object(), "an object").if_contains(name);
    return member ? std::optional(JsonValue(member)) : std::nullopt;
}

std::vector<std::string_view> JsonValue::MemberNames() const {
    std::vector<std::string_view> names;
    for (const auto& member : Expect(Node(node).if_object(), "an object")) names.push_back(member.key());
    return names;
}

std::size_t JsonValue::ElementCount() const {
    return Expect(Node(node).if_array(), "a list").size();
}

// Throws for an index past the end as it does for a value that is not a list.
JsonValue JsonValue::Element(std::size_t index) const {
    return JsonValue(&Expect(Expect(Node(node).if_array(), "a list").if_contains(index), "a longer list"));
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    // Each turn copies a plain run and then takes one character that needs care. That takes at
    // least one byte, so the loop ends even on broken UTF-8.
    while (!text.empty()) {
        const std::size_t plain = PlainLength(text);
        out += text.substr(0, plain);
        text.remove_prefix(plain);
        if (!text.empty()) AppendEscaped(out, TakeCodePoint(text));
    }
    out += '"';
}

void AppendJsonNumber(std::string& out, float value) {
    AppendDigits(out, value);
}

void AppendJsonNumber(std::string& out, double value) {
    AppendDigits(out, value);
}

void AppendJsonNumber(std::string& out, std::int64_t value) {
    AppendDigits(out, value);
}

void AppendJsonNumber(std::string& out, std::uint64_t value) {
    AppendDigits(out, value);
}

}  // namespace Vorn::Engine
