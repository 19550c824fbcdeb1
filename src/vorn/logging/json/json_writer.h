#pragma once

#include "vorn/logging/json/vorn_resolver.h"
#include "vorn/networking/messages/pooled_bytes.h"

namespace Vorn::Logging::Json {

/// Builds one JSON object in a pooled buffer, which goes back to the pool with the writer's last holder.
class JsonWriter {
public:
    std::uint8_t Tag = 0;  ///< Free for the user: event loggers keep the record's event type here.

    void Begin() { WriteJson("{"); }
    void End() { WriteJson("}"); }

    /// Writes one property, through the `VornResolver` of its type.
    template <class T>
    void Write(std::string_view propertyName, const T& property) {
        std::string& text = BeginProperty(propertyName);
        Resolvers::VornResolver<T>::Serialize(text, property);
        WriteJson(text);
    }

    /// Appends `json` as it stands.
    void WriteJson(std::string_view json);

    ByteView GetSpan() const { return Bytes().first(offset); }
    ByteView Bytes() const { return buffer.Span(); }
    std::size_t Count() const { return offset; }
    std::size_t Position() const { return offset; }

    /// The capacity of the buffer: the memory that the record holds.
    std::size_t BufferSize() const { return buffer.size(); }

    /// Returns the buffer to the pool now.
    void Dispose() { *this = {}; }

private:
    /// This thread's scratch text, holding what precedes the property's value.
    std::string& BeginProperty(std::string_view name);
    void Grow(std::size_t needed);

    Networking::PooledBytes buffer;
    std::size_t offset = 0;
    bool hasPreviousProperty = false;
};

}  // namespace Vorn::Logging::Json
