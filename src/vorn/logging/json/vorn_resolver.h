#pragma once

#include <optional>

#include "vorn/engine/core/data/json.h"
#include "vorn/networking/ids/network_id.h"

namespace Vorn::Logging::Json::Resolvers {

/// How a value is written into a log record: as it is in any other JSON, unless there is a specialization. That is
/// where the framework's types, and an application's, get formatters of their own.
template <class T>
struct VornResolver {
    static void Serialize(std::string& out, const T& value) { AppendJson(out, value); }
};

/// Writes a network id in its text form.
struct NetworkIdFormatter {
    static void Serialize(std::string& out, Messaging::NetworkId id) {
        const auto text = id.ToChars();
        out += '"';
        out.append(text.data(), text.size()) += '"';
    }

    /// Always throws: records are only written.
    [[noreturn]] static Messaging::NetworkId Deserialize(JsonValue /*json*/) {
        throw std::logic_error("Reading a network id from a log record is not implemented.");
    }
};

template <>
struct VornResolver<Messaging::NetworkId> : NetworkIdFormatter {};

template <class T>
struct VornResolver<std::optional<T>> {
    static void Serialize(std::string& out, const std::optional<T>& value) {
        value ? VornResolver<T>::Serialize(out, *value) : void(out += "null");
    }
};

template <>
struct VornResolver<const char*> {
    static void Serialize(std::string& out, const char* text) {
        text ? AppendJsonString(out, text) : void(out += "null");
    }
};

}  // namespace Vorn::Logging::Json::Resolvers
