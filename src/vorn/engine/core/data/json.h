#pragma once

// Records to JSON and back. A record is any type with a field list:
//
//     struct Score {
//         std::string player;
//         int points = 0;
//     };
//     BOOST_DESCRIBE_STRUCT(Score, (), (player, points))
//
// Its fields may be bools, integers, floats, enumerations (as numbers), strings, vectors of those, `Vector3`,
// `Quaternion` and other records. A record with a member `Validate() const` has it called after it is read, to throw
// `JsonError` at what its fields alone cannot rule out.

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "vorn/engine/core/math/math.h"

namespace Vorn::Engine {

/// A text is not JSON, or not the record that was asked for.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A view of one value of a parsed text. Each accessor throws `JsonError` when the value is something else.
class JsonValue {
public:
    /// Parses `text` and hands its root to `read`. The views last until that returns. Text that is not JSON is a
    /// `JsonError` that says at which line and column.
    static void Parse(std::string_view text, const std::function<void(JsonValue)>& read);

    bool IsNull() const;
    bool IsObject() const;

    bool AsBool() const;
    std::int64_t AsSigned(std::int64_t min, std::int64_t max) const;
    std::uint64_t AsUnsigned(std::uint64_t max) const;
    float AsFloat() const;
    double AsDouble() const;
    std::string_view AsString() const;

    std::optional<JsonValue> Member(std::string_view name) const;
    /// The names of an object's members, in the order of the text.
    std::vector<std::string_view> MemberNames() const;
    std::size_t ElementCount() const;
    JsonValue Element(std::size_t index) const;

private:
    explicit JsonValue(const void* node) : node(node) {}

    const void* node;
};

/// Appends a quoted string. Bytes that are not UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

/// Appends the shortest form that reads back exactly, or null for a number that is not finite.
void AppendJsonNumber(std::string& out, float value);
void AppendJsonNumber(std::string& out, double value);
void AppendJsonNumber(std::string& out, std::int64_t value);
void AppendJsonNumber(std::string& out, std::uint64_t value);

namespace JsonDetail {

template <class T>
inline constexpr bool IsList = false;
template <class T>
inline constexpr bool IsList<std::vector<T>> = true;

/// Calls `visit(name, field)` for each field of a record, in order.
template <class Record, class Visit>
void ForEachField(Record& record, Visit&& visit) {
    using Type = std::remove_const_t<Record>;
    if constexpr (std::same_as<Type, Vector3> || std::same_as<Type, Quaternion>) {
        visit("x", record.x);
        visit("y", record.y);
        visit("z", record.z);
        if constexpr (std::same_as<Type, Quaternion>) visit("w", record.w);
    } else {
        using Fields = boost::describe::describe_members<Type, boost::describe::mod_any_access>;
        boost::mp11::mp_for_each<Fields>([&](auto field) { visit(field.name, record.*field.pointer); });
    }
}

template <class T>
void Read(JsonValue json, T& value) {
    using Limits = std::numeric_limits<T>;
    if constexpr (std::same_as<T, bool>) {
        value = json.AsBool();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        Read(json, number);
        value = static_cast<T>(number);
    } else if constexpr (std::signed_integral<T>) {
        value = static_cast<T>(json.AsSigned(Limits::min(), Limits::max()));
    } else if constexpr (std::unsigned_integral<T>) {
        value = static_cast<T>(json.AsUnsigned(Limits::max()));
    } else if constexpr (std::same_as<T, float>) {
        value = json.AsFloat();
    } else if constexpr (std::same_as<T, double>) {
        value = json.AsDouble();
    } else if constexpr (std::same_as<T, std::string>) {
        // Other writers say null for an absent string.
        value = json.IsNull() ? std::string_view() : json.AsString();
    } else if constexpr (IsList<T>) {
        value.clear();
        for (std::size_t i = 0, count = json.ElementCount(); i < count; ++i)
            Read(json.Element(i), value.emplace_back());
    } else {
        ForEachField(value, [json](std::string_view name, auto& field) {
            if (const auto member = json.Member(name)) Read(*member, field);
        });
        if constexpr (requires { value.Validate(); }) value.Validate();
    }
}

}  // namespace JsonDetail

/// Appends the compact JSON of `value`, which is valid whatever its floats and strings hold.
template <class T>
void AppendJson(std::string& out, const T& value) {
    if constexpr (std::same_as<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        AppendJson(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::integral<T>) {
        AppendJsonNumber(out, std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>{value});
    } else if constexpr (std::floating_point<T>) {
        AppendJsonNumber(out, value);
    } else if constexpr (std::convertible_to<T, std::string_view>) {
        AppendJsonString(out, value);
    } else if constexpr (JsonDetail::IsList<T>) {
        out += '[';
        for (const auto& element : value) {
            if (out.back() != '[') out += ',';
            AppendJson(out, element);
        }
        out += ']';
    } else {
        out += '{';
        JsonDetail::ForEachField(value, [&out](std::string_view name, const auto& field) {
            if (out.back() != '{') out += ',';
            out.append(1, '"').append(name).append("\":");
            AppendJson(out, field);
        });
        out += '}';
    }
}

template <class Record>
std::string ToJson(const Record& record) {
    std::string text;
    AppendJson(text, record);
    return text;
}

/// Reads `text` over a copy of `record`: fields that it lacks keep their values, and lists are replaced whole.
/// Throws `JsonError` for a wrong type, a number out of range or not finite, bad UTF-8 or deep nesting.
template <class Record>
Record FromJson(std::string_view text, Record record = {}) {
    JsonValue::Parse(text, [&record](JsonValue root) { JsonDetail::Read(root, record); });
    return record;
}

/// As `FromJson`, in place. After an error the record is as it was.
template <class Record>
void FromJsonOverwrite(std::string_view text, Record& record) {
    record = FromJson(text, record);
}

}  // namespace Vorn::Engine
